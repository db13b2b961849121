// A sketch of a tournament's page on the federation's web portal, as the exchange information
// window shows it: a browser window with the tournament's title, its status, its competitions
// and the two links for the participant file and the results. Only the places the window points
// at matter; the rest is there so that the operator recognises the kind of page.
#pragma once

#include <QPainter>
#include <QPointF>
#include <QRectF>

namespace graphic {

// The places of the page the information window's lines lead to.
enum class PageSpot { Status, Upload, Download };

// Draws the page into r.
void tournamentPage(QPainter& p, QRectF r);
// Where a spot lies on the page drawn into r: the left end of its text.
QPointF tournamentPageSpot(PageSpot spot, QRectF r);

}  // namespace graphic

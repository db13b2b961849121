/*
 * Builds a fixed-size panel with a caption, a clickable help picture and three buttons, and ties
 * each of these four controls to one callback from the hooks. The panel decides nothing itself: a
 * click runs the matching callback, and an empty callback makes the click do nothing.
 */
#include "ui/federation/federation_controls.h"

#include "graphic/pictures.h"
#include "ui/controls/page_controls.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace ui {

namespace {

// The help picture: a click opens the information window.
class ClickPicture : public QLabel {
public:
    ClickPicture(std::function<void()> onClick, QWidget* parent) : QLabel(parent), m_onClick(std::move(onClick)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        // A press that is dragged off the picture before the release does nothing. The last test
        // is needed because calling an empty std::function throws.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onClick) m_onClick();
    }

private:
    std::function<void()> m_onClick;
};

}  // namespace

FederationControls::FederationControls(FederationHooks hooks, QWidget* page) : QWidget(page) {
    setObjectName(QStringLiteral("Click_tt_Controls"));
    // the page's coordinates, less this widget's corner (420, 145)
    setGeometry(420, 145, 356, 295);
    auto* title = caption(this, QStringLiteral("Click-tt Turnier"), QRect(0, 8, 280, 30), 13, true);
    title->setObjectName(QStringLiteral("Label_Click_tt"));

    m_image = new ClickPicture(hooks.info_form_ctt, this);
    m_image->setObjectName(QStringLiteral("Image_Info_Click_tt"));
    m_image->setToolTip(QStringLiteral("Info über Click-tt (Import / Export / Fehlermeldungen)"));
    m_image->setGeometry(314, 2, 40, 40);
    // The picture is requested at the label's size, so the geometry has to be set first: 40 by 40
    // here.
    m_image->setPixmap(graphic::picture(QStringLiteral("help0"), m_image->size()));

    // The buttons are 56 high and start 76 apart, at y 52, 128 and 204; their right edge, 26 + 330
    // = 356, is the panel's own.
    auto* csv =
        makeButton(this, "cmd_Convert_csv", QStringLiteral("Q-TTR csv-File Konver- tieren  nach \"ttr_ Tabelle .dbf\""),
                   QStringLiteral("Q-TTR .csv-Datei  vom Verband  sollte folgende Felder beinhalten:  Nachname, "
                                  "Vorname, VereinName, Region, TTRWert, Geschlecht, Geburtsjahr und InterneNr    !!"),
                   QRect(26, 52, 330, 56));
    auto* neu =
        makeButton(this, "Cmd_Click_tt", QStringLiteral("Alles löschen und Teilnehmer aus Click-tt einspielen."),
                   QStringLiteral("Bei Click-tt Turnieren ist es wichtig, daß keine alten Daten mehr vorhanden sind."),
                   QRect(26, 128, 330, 56));
    auto* akt = makeButton(this, "Cmd_Click_aktualisieren",
                           QStringLiteral("Teilnehmer mit aktualisierter Click-tt Datei  korrigieren."),
                           QStringLiteral("Nachmeldungen und Änderungen mit denen in  Click-tt  gemeldeten Teilnehmern "
                                          "synchronisieren !  "),
                           QRect(26, 204, 330, 56));
    const auto wire = [this](QPushButton* b, std::function<void()> fn) {
        // The panel is the context object, so the connection ends when the panel is destroyed.
        connect(b, &QPushButton::clicked, this, [fn = std::move(fn)] {
            if (fn) fn();
        });
    };
    wire(csv, std::move(hooks.cmd_convert_csv));
    wire(neu, std::move(hooks.cmd_click_tt));
    wire(akt, std::move(hooks.cmd_click_aktualisieren));
}

// Searches by type and object name; a name that belongs to no button gives nullptr.
QPushButton* FederationControls::button(const QString& name) const { return findChild<QPushButton*>(name); }

}  // namespace ui

// The participants form's row below the list: the print group with its three prints, the
// deletion mark and the purge, and the spreadsheet button with its two uses.
#include "ui/participants/participants_form.h"

#include "participants/certificate_names.h"
#include "participants/purge.h"
#include "ui/participants/participant_list_view.h"
#include "ui/participants/participant_sheet_window.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

namespace {

// Turning autoDefault off keeps Enter in one of the dialog's fields from pressing the button,
// since push buttons in a QDialog are auto-default otherwise. With TabFocus a mouse click leaves
// the focus where it was. The name is read as UTF-8 because "Löschen_Pack" holds an umlaut.
QPushButton* actionButton(const char* name, const QString& text, const QString& tip, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setToolTip(tip);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

}  // namespace

// Fills the row m_actions, which must already exist when this runs.
void ParticipantsForm::buildActions() {
    // the print group: its first button is the group's heading and never takes a click
    auto* group = new QFrame(this);
    group->setObjectName(QStringLiteral("CmdGroupDruck"));
    group->setFrameShape(QFrame::StyledPanel);
    auto* g = new QGridLayout(group);
    g->setContentsMargins(4, 4, 4, 4);
    g->setSpacing(3);
    QPushButton* heading = actionButton("Cmd1_Druck", QStringLiteral("AUSDRUCKE"), {}, group);
    heading->setEnabled(false);
    QPushButton* all = actionButton("Cmd2_Druck", QStringLiteral("  Teilnehmer gesamt  ->"), {}, group);
    QPushButton* one = actionButton("Cmd3_Druck", QStringLiteral("  Teilnehmer Einzelm.->"), {}, group);
    QPushButton* singles = actionButton("Command4", QStringLiteral("E-Diszipline + Tln-Anz."), {}, group);
    g->addWidget(heading, 0, 0, 1, 3);
    g->addWidget(all, 1, 0);
    g->addWidget(one, 1, 1);
    g->addWidget(singles, 1, 2);
    m_actions->addWidget(group);

    auto* marks = new QVBoxLayout;
    marks->setSpacing(3);
    // The ampersand makes Alt+L the shortcut of this button.
    QPushButton* mark = actionButton(
        "Cmd_markieren", QStringLiteral("&Lösch-Markierung Ein/Aus"),
        QStringLiteral("Markierte Teilnehmer können mit dem Button  \" löschen \" entgültig entfernt werden."), this);
    QPushButton* purge = actionButton("Löschen_Pack", QStringLiteral("löschen"),
                                      QStringLiteral("Tln. mit Löschmarkierung entfernen."), this);
    marks->addWidget(mark);
    marks->addWidget(purge);
    m_actions->addLayout(marks);

    m_excel = actionButton("Cmd_Excel", QStringLiteral("Übernahme  nach EXCEL"),
                           QStringLiteral("Übernahme Daten nach Excel    (Filter 'VEREIN'  oder Filter  "
                                          "'Einzel-Disziplin'  werden berücksichtigt !)"),
                           this);
    // A push button has a fixed height by default; Expanding lets this one fill the row beside the
    // two-line groups.
    m_excel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_actions->addWidget(m_excel);
    // The stretch takes the spare width, so the groups stay packed at the left.
    m_actions->addStretch();

    connect(all, &QPushButton::clicked, this, [this] { cmd2_druck(); });
    connect(one, &QPushButton::clicked, this, [this] { cmd3_druck(); });
    connect(singles, &QPushButton::clicked, this, [this] { command4(); });
    connect(mark, &QPushButton::clicked, this, [this] { cmd_markieren(); });
    connect(purge, &QPushButton::clicked, this, [this] { loeschen_pack(); });
    connect(m_excel, &QPushButton::clicked, this, [this] { cmd_excel(); });
    // clicked is emitted for the left button only, so the right-click use needs the raw mouse
    // events. The filter can be installed only once m_excel is set.
    m_excel->installEventFilter(this);
}

// Like the other prints, this runs through act so that a table error ends there and does not
// escape from a Qt slot.
void ParticipantsForm::cmd2_druck() {
    act([this] { m_prints.cmd2_druck(); });
}

void ParticipantsForm::cmd3_druck() {
    act([this] { m_prints.cmd3_druck(); });
}

void ParticipantsForm::command4() {
    act([this] { m_prints.command4(); });
}

void ParticipantsForm::cmd_markieren() {
    // The namespace is required: inside the class the bare name finds this method, not the free
    // function.
    act([this] { participants::cmd_markieren(m_panel); });
}

void ParticipantsForm::loeschen_pack() {
    act([this] { participants::loeschen_pack(m_env.tables, m_env.run, m_env.desk, m_panel, m_list); });
    // Set after act has returned, so that this focus is the one that stays when the panel is on a
    // new entry.
    if (m_panel.isNew()) m_name->setFocus();
}

void ParticipantsForm::cmd_excel() {
    // exec blocks until the sheet window is closed, so the local object lives long enough.
    ParticipantSheetWindow window({m_env}, this);
    window.exec();
    // The empty operation is there for the refresh that act does afterwards.
    act([] {});
}

void ParticipantsForm::cmd_excel_mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    // Each modifier is tested by itself, as one test against both flags combined would pass with
    // either key. Ctrl+Shift returns here; Ctrl+Alt+Shift goes on.
    if (button != Qt::RightButton || !(modifiers & Qt::ControlModifier) || !(modifiers & Qt::AltModifier)) return;
    act([this] { participants::certificateNames(m_env.tables, m_env.desk); });
}

}  // namespace ui

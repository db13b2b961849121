/*
 * Shows two groups of check boxes, singles and doubles, and has the ticked disciplines written to
 * an HTML file. The choice in m_choice is the state that counts: a click on a box writes into it,
 * and render() copies it back to the widgets. Boxes are addressed by group and a number from 1,
 * the arrays behind them from 0. The writing itself is left to output::html_erzeugen(), which gets
 * the choice, the store and the refresh callback from m_env.
 */
#include "ui/output/html_choice_window.h"

#include "dbf/table.h"
#include "store/guard.h"
#include "ui/controls/plain_text.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace ui {

namespace {

// The heading takes row 0 across both columns, so fillContainer() starts its boxes in row 1.
QFrame* container(QWidget* parent, const char* name, const QString& heading) {
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::Box);
    auto* g = new QGridLayout(f);
    g->setVerticalSpacing(2);
    auto* h = plainLabel(heading, f);
    h->setObjectName(QStringLiteral("Label0"));
    QFont bold = h->font();
    bold.setBold(true);
    h->setFont(bold);
    g->addWidget(h, 0, 0, 1, 2, Qt::AlignHCenter);
    return f;
}

// Needs a frame made by container(): the cast of its layout is unchecked. N comes from the arrays,
// 15 or 12 here, and both arrays must have the same length.
template <size_t N>
void fillContainer(QFrame* f, std::array<QCheckBox*, N>& boxes, std::array<QLabel*, N>& sizes) {
    auto* g = static_cast<QGridLayout*>(f->layout());
    QFont mono(QStringLiteral("Liberation Mono"));
    mono.setStyleHint(QFont::Monospace);
    for (size_t i = 0; i < N; ++i) {
        boxes[i] = new QCheckBox(f);
        // Names count from 1 and repeat in both containers, so "Check3" alone does not tell
        // singles from doubles; box() goes by the arrays instead.
        boxes[i]->setObjectName(QStringLiteral("Check%1").arg(i + 1));
        boxes[i]->setMinimumWidth(170);
        boxes[i]->setFixedHeight(22);  // the same with and without a caption
        sizes[i] = plainLabel(f);
        sizes[i]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        sizes[i]->setFont(mono);
        sizes[i]->setMinimumWidth(32);
        sizes[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->addWidget(boxes[i], int(i) + 1, 0);
        g->addWidget(sizes[i], int(i) + 1, 1);
    }
    // The empty row below the last box takes up spare height, row 13 for twelve boxes, so that the
    // boxes stay packed at the top.
    g->setRowStretch(int(N) + 1, 1);
}

}  // namespace

HtmlChoiceWindow::HtmlChoiceWindow(Env env, output::HtmlChoice choice, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_env(std::move(env)),
      m_choice(std::move(choice)) {
    setObjectName(QStringLiteral("Form_HTML_Auswahl_Speichern"));
    setWindowTitle(QStringLiteral("zum gemeinsamen abspeichern als HTML"));
    setModal(true);

    auto* top = new QVBoxLayout(this);
    auto* heading = plainLabel(QStringLiteral("Die ausgewählten Diszipline als eine HTML-Datei speichern."), this);
    heading->setObjectName(QStringLiteral("Label1"));
    QFont big = heading->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.2);
    heading->setFont(big);
    top->addWidget(heading, 0, Qt::AlignHCenter);

    auto* both = new QHBoxLayout;
    QFrame* c1 = container(this, "Container1", QStringLiteral("EINZEL-DISZIPLINE"));
    QFrame* c2 = container(this, "Container2", QStringLiteral("DOPPEL-DISZIPLINE"));
    fillContainer(c1, m_einzel, m_einzelSize);
    fillContainer(c2, m_doppel, m_doppelSize);
    both->addWidget(c1, 0, Qt::AlignTop);
    both->addWidget(c2, 0, Qt::AlignTop);
    top->addLayout(both);

    m_all = new QCheckBox(QStringLiteral("Alle Diszipline auswählen !"), this);
    m_all->setObjectName(QStringLiteral("Check_alle_Disz"));
    top->addWidget(m_all, 0, Qt::AlignHCenter);

    auto* group = new QFrame(this);
    group->setObjectName(QStringLiteral("Commandgroup1"));
    auto* gl = new QHBoxLayout(group);
    auto* make = new QPushButton(QStringLiteral("HTML-Datei erzeugen"), group);
    make->setObjectName(QStringLiteral("Cmd_HTML_erzeugen"));
    auto* end = new QPushButton(QStringLiteral("BEENDEN"), group);
    end->setObjectName(QStringLiteral("Cmd_Benden"));
    make->setMinimumHeight(34);
    end->setMinimumHeight(34);
    gl->addWidget(make);
    gl->addWidget(end);
    top->addWidget(group);

    // The bounds 15 and 12 must match the array sizes in the header. Group and number are captured
    // by value because the loop variables are gone when a box is clicked.
    for (int d = 0; d < 2; ++d) {
        const bool doppel = d == 1;
        for (int i = 1; i <= (doppel ? 12 : 15); ++i)
            connect(box(doppel, i), &QCheckBox::toggled, this,
                    [this, doppel, i](bool on) { model(doppel, i).ticked = on; });
    }
    // Changes the choice first and then redraws from it; render() mutes the boxes, so their own
    // handlers do not run for this.
    connect(m_all, &QCheckBox::toggled, this, [this](bool on) {
        output::tickAll(m_choice, on);
        render();
    });
    connect(make, &QPushButton::clicked, this, &HtmlChoiceWindow::erzeugen);
    connect(end, &QPushButton::clicked, this, &QDialog::accept);

    // The captions must be in place before sizeHint() is asked, since the window is fixed to that
    // size afterwards.
    render();
    setFixedSize(sizeHint());
}

// Number 13 gives m_einzel[12] for singles but nullptr for doubles, which end at 12.
QCheckBox* HtmlChoiceWindow::box(bool doppel, int i) const {
    if (i < 1 || i > (doppel ? 12 : 15)) return nullptr;
    return doppel ? m_doppel[size_t(i - 1)] : m_einzel[size_t(i - 1)];
}

QLabel* HtmlChoiceWindow::sizeLabel(bool doppel, int i) const {
    if (i < 1 || i > (doppel ? 12 : 15)) return nullptr;
    return doppel ? m_doppelSize[size_t(i - 1)] : m_einzelSize[size_t(i - 1)];
}

QPushButton* HtmlChoiceWindow::button(const QString& name) const { return findChild<QPushButton*>(name); }

// Unlike box() this checks no range, so callers must keep i within 1..15 or 1..12.
output::HtmlBox& HtmlChoiceWindow::model(bool doppel, int i) {
    return doppel ? m_choice.doppel[size_t(i - 1)] : m_choice.einzel[size_t(i - 1)];
}

void HtmlChoiceWindow::render() {
    for (int d = 0; d < 2; ++d) {
        const bool doppel = d == 1;
        for (int i = 1; i <= (doppel ? 12 : 15); ++i) {
            const output::HtmlBox& b = model(doppel, i);
            QCheckBox* c = box(doppel, i);
            // setChecked() would otherwise emit toggled and run the handler that writes to the
            // very entry being read here.
            const QSignalBlocker quiet(c);
            c->setText(literalCaption(b.caption.trimmed()));
            c->setEnabled(b.enabled);
            c->setChecked(b.ticked);
            sizeLabel(doppel, i)->setText(b.sizeLabel);
        }
    }
}

// Only dbf::Error is caught and reported here; other exceptions pass on to the caller.
void HtmlChoiceWindow::erzeugen() {
    try {
        output::html_erzeugen(m_env.tables, m_env.desk, m_choice, m_env.html_1, m_env.refresh);
    } catch (const dbf::Error& e) {
        store::error_use_extern(m_env.desk, e, store::ErrorPlace::here(QStringLiteral("HTML-Datei erzeugen")));
    }
}

void HtmlChoiceWindow::showEvent(QShowEvent* e) {
    // centred on the screen
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        // The frame is centred on the area left free by task bars: 600 x 400 on 1920 x 1040 puts
        // its corner near (660, 320).
        QRect r = frameGeometry();
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }
    QDialog::showEvent(e);
}

}  // namespace ui

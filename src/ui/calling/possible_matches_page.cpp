/*
 * Lays out the page with fixed coordinates and copies a model onto it. Data runs one way: render()
 * takes the model's nodes, flags and texts and sets the controls, while clicks leave as signals
 * carrying a node number and change no model here. Nodes are numbered from 1 in the order of the
 * model's list; m_items holds the tree items in that same order, and each item keeps its number as
 * data. The items are rebuilt only when the generation changes, otherwise render() adjusts
 * expansion and selection in place.
 */
#include "ui/calling/possible_matches_page.h"

#include "calling/possible_matches.h"
#include "graphic/pictures.h"
#include "ui/controls/page_controls.h"
#include "ui/controls/plain_text.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>

namespace ui {

namespace {

constexpr int kTreeTop = 42;
constexpr int kTreeLeft = 6;
constexpr int kTreeWidth = 500;
// The tree ends at 6 + 500 = 506, which leaves a gap of 8; the right column ends at 514 + 272 =
// 786, flush with the button group (6 + 780).
constexpr int kRight = 514;
constexpr int kRightWidth = 272;

QLabel* wrapped(QWidget* parent, const char* name, const QString& text, const QRect& g) {
    auto* l = plainLabel(text, parent);
    l->setObjectName(QString::fromUtf8(name));
    l->setWordWrap(true);
    l->setGeometry(g);
    return l;
}

// The automatic fill is needed besides the colour: without it the page's background picture would
// show through the panel.
void fill(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// The icons are made once, on the first call, and shared by the items. They are local statics
// because a pixmap needs the running GUI application. An unknown name gives an empty icon, so the
// row just has no picture.
QIcon treeIcon(const QString& image) {
    static const QIcon opt(graphic::picture(QStringLiteral("opt"), {16, 16}));
    static const QIcon sper(graphic::picture(QStringLiteral("sper"), {16, 16}));
    static const QIcon tbr(graphic::picture(QStringLiteral("tbr"), {16, 16}));
    static const QIcon cker(graphic::picture(QStringLiteral("cker"), {16, 16}));
    if (image == QLatin1String("opt")) return opt;
    if (image == QLatin1String("sper")) return sper;
    if (image == QLatin1String("tbr")) return tbr;
    if (image == QLatin1String("cker")) return cker;
    return {};
}

}  // namespace

PossibleMatchesPage::PossibleMatchesPage(QWidget* page) : QWidget(page) {
    setObjectName(QStringLiteral("PossibleMatchesPage"));
    fillPlace(page, this);
    setFont(arialFont(12));

    auto* group = new QWidget(this);
    group->setObjectName(QStringLiteral("Cmd_Group1"));
    group->setGeometry(kTreeLeft, 6, 780, 30);
    Commands& c = m_commands;
    c.Cmd_Beenden = addButton(group, "Cmd_Beenden", QStringLiteral("&Beenden Zurück"), {0, 0, 118, 30},
                              QStringLiteral("Zurück zum KO-Feld"));
    c.Cmd_auf = addButton(group, "Cmd_auf", QStringLiteral(" \"&AUF\"   (gesamt)"), {122, 0, 122, 30},
                          QStringLiteral("Anzeige aller Paarungen öffnen."));
    c.Cmd_zu = addButton(group, "Cmd_zu", QStringLiteral("   \"&ZU\"   (gesamt)"), {248, 0, 122, 30},
                         QStringLiteral("Anzeige aller Paarungen schließen."));
    c.Cmd_Next = addButton(group, "Cmd_Next", QStringLiteral(" &Next  Disziplin"), {374, 0, 128, 30},
                           QStringLiteral("Paarung der nexten Disziplin anzeigen."));
    c.Cmd_Disz = addButton(group, "Cmd_Disz", QStringLiteral("zum KO-Feld der markierten Disziplin"), {506, 0, 268, 30},
                           QStringLiteral("Wechsel zum ausgewählten KO-Feld."));
    // Off until render() copies the model's diszEnabled.
    c.Cmd_Disz->setEnabled(false);
    // Esc goes back like "Beenden Zurück" while this page is in front
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WindowShortcut);
    // The key clicks the button instead of emitting a signal of its own, so Esc runs whatever is
    // connected to the button and does nothing while that is disabled.
    connect(esc, &QShortcut::activated, c.Cmd_Beenden, &QPushButton::click);

    m_tree = new PaareTree(this);
    m_tree->setObjectName(QStringLiteral("oleTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setFont(fixedPitchFont(12));
    m_tree->setIconSize({16, 16});
    // The view measures one row and takes its height for the rest, which spares it thousands of
    // measurements. It holds only while the rows stay equally high, so no item may get a
    // multi-line text.
    m_tree->setUniformRowHeights(true);
    m_tree->setGeometry(kTreeLeft, kTreeTop, kTreeWidth, 500);
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* it, int) {
        // The number stored by rebuildItems(): 1 for the first node, the same counting as item()
        // uses.
        if (it) emit nodeClicked(it->data(0, Qt::UserRole).toInt());
    });
    // Opening and closing share one signal with a flag. render() blocks the tree's signals while
    // it sets the branches itself, so its changes are not reported as the operator's.
    connect(m_tree, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* it) { emit nodeExpanded(it->data(0, Qt::UserRole).toInt(), true); });
    connect(m_tree, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* it) { emit nodeExpanded(it->data(0, Qt::UserRole).toInt(), false); });

    // the marked match and its call
    m_cont1 = new QFrame(this);
    m_cont1->setObjectName(QStringLiteral("Cont1"));
    // The member is declared as a plain QWidget; the cast is valid because the QFrame was created
    // just above.
    static_cast<QFrame*>(m_cont1)->setFrameShape(QFrame::StyledPanel);
    fill(m_cont1, QColor(250, 250, 240));
    m_cont1->setGeometry(kRight, kTreeTop, kRightWidth, 132);
    auto* shape = new QFrame(m_cont1);
    shape->setObjectName(QStringLiteral("Shape1"));
    shape->setFrameShape(QFrame::Box);
    shape->setGeometry(4, 84, 264, 42);
    shape->setToolTip(QStringLiteral("Eintrag nicht gültig bei Zeitplanturnier !"));
    m_select = wrapped(m_cont1, "Label_Select", QString(), {8, 6, 256, 72});
    m_select->setFont(fixedPitchFont(12));
    m_select->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // One button under two names: render() switches it through m_aufruf, and the main window
    // object connects it through the commands.
    m_aufruf = m_commands.Cmd_Aufruf =
        addButton(m_cont1, "Cmd_Aufruf", QStringLiteral("&Spiel aufrufen"), {8, 90, 132, 30},
                  QStringLiteral("nur aktiv bei   'normalem Turnier '   (kein Zeitplanturnier)"));
    m_tische = new QLineEdit(m_cont1);
    m_tische->setObjectName(QStringLiteral("Tische_belegt"));
    m_tische->setReadOnly(true);
    // Display only: it takes no focus, so typed keys do not land here.
    m_tische->setFocusPolicy(Qt::NoFocus);
    m_tische->setGeometry(146, 92, 118, 26);

    auto* label1 = wrapped(this, "Label1",
                           QStringLiteral("ACHTUNG:  \"Spiel aufrufen\" nicht aktiv bei einem Zeitplanturnier. "
                                          "(Hauptmenü -> Einstellungen)"),
                           {kRight + 28, kTreeTop + 140, kRightWidth - 28, 48});
    QPalette lp = label1->palette();
    lp.setColor(QPalette::WindowText, QColor(150, 20, 20));
    label1->setPalette(lp);

    m_info = new QFrame(this);
    m_info->setObjectName(QStringLiteral("Cont_Info_Aufruf"));
    static_cast<QFrame*>(m_info)->setFrameShape(QFrame::Box);
    // The note is 272 - 20 = 252 wide; its text of 272 - 36 = 236 leaves 8 on either side.
    fill(m_info, QColor(255, 255, 185));
    m_info->setGeometry(kRight + 20, kTreeTop + 200, kRightWidth - 20, 96);
    wrapped(m_info, "Label_Info",
            QStringLiteral("\"Spiel aufrufen\"  BUTTON  ist nur aktiviert  wenn im Menü: Einstellung auf "
                           "\"Normales Turnier mit Aufruf\" eingestellt ist !"),
            {8, 6, kRightWidth - 36, 84});
    m_info->hide();

    m_image1 = new QToolButton(this);
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setAutoRaise(true);
    m_image1->setIcon(QIcon(graphic::picture(QStringLiteral("help0"), {32, 32})));
    m_image1->setIconSize({32, 32});
    m_image1->setToolTip(QStringLiteral("Klicken für  kurze Erklärung"));
    m_image1->setFocusPolicy(Qt::NoFocus);
    m_image1->setGeometry(kRight + kRightWidth - 40, kTreeTop + 320, 40, 40);

    // the help panel below the shortened tree
    m_help = new QFrame(this);
    m_help->setObjectName(QStringLiteral("Container1_help"));
    static_cast<QFrame*>(m_help)->setFrameShape(QFrame::Box);
    fill(m_help, QColor(255, 255, 225));
    // This place fits a tree height of 335, as setTreeHeight() puts the panel 4 below the tree:
    // 335 + 4 = 339. Under the initial height of 500 the two overlap, so the height has to be set
    // before the panel is shown.
    m_help->setGeometry(kTreeLeft, kTreeTop + 339, kTreeWidth, 158);
    const struct {
        const char* image;
        const char* text;
        int y;
    } lines[] = {{"sper", "Sperrzeichen zur Erinnerung, daß KO-Feld gesperrt wurde.", 14},
                 {"cker", "Hacken zum Anzeigen, daß Schieri-Zettel schon ausgedruckt .", 52}};
    for (const auto& l : lines) {
        auto* pic = plainLabel(m_help);
        pic->setPixmap(graphic::picture(QString::fromLatin1(l.image), {24, 24}));
        pic->setGeometry(14, l.y, 24, 24);
        wrapped(m_help, "", QString::fromUtf8(l.text), {48, l.y - 4, kTreeWidth - 60, 32});
    }
    m_commands.Cmd_help =
        addButton(m_help, "Cmd_help", QStringLiteral("&Hilfe beenden."), {kTreeWidth - 140, 116, 128, 30}, {});
    m_help->hide();
}

QPushButton* PossibleMatchesPage::addButton(QWidget* parent, const char* name, const QString& text, const QRect& g,
                                            const QString& tip) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setGeometry(g);
    if (!tip.isEmpty()) b->setToolTip(tip);
    // Return then does not press a button that has the focus; Space and the Alt letters still do.
    b->setAutoDefault(false);
    return b;
}

QPushButton* PossibleMatchesPage::button(const QString& objectName) const {
    return findChild<QPushButton*>(objectName);
}

QTreeWidgetItem* PossibleMatchesPage::item(int index) const {
    // Numbers start at 1, so 0 stands for no node; it and numbers past the end give nullptr
    // instead of reading outside the vector.
    return index >= 1 && index <= int(m_items.size()) ? m_items[size_t(index - 1)] : nullptr;
}

void PossibleMatchesPage::rebuildItems(const calling::PossibleMatches& m) {
    // clear() deletes the items, which leaves the pointers in m_items dangling; both have to be
    // emptied together.
    m_tree->clear();
    m_items.clear();
    m_items.reserve(m.nodes.size());
    // built apart from the tree and handed to it at the end: thousands of items, and the view
    // hears of them once
    QList<QTreeWidgetItem*> top;
    for (size_t i = 0; i < m.nodes.size(); ++i) {
        const calling::TreeNode& n = m.nodes[i];
        // The lookup sees only items made so far, so a parent must come before its children in the
        // model's list. A node with parent 3 hangs under m_items[2]; a parent not yet made would
        // turn the node into a top-level one.
        QTreeWidgetItem* parent = n.parent > 0 ? item(n.parent) : nullptr;
        auto* it = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem();
        it->setText(0, n.text);
        it->setIcon(0, treeIcon(n.image));
        it->setData(0, Qt::UserRole, int(i + 1));
        // Children belong to their parent item already; only the top-level items are handed over,
        // and the tree then owns them all.
        if (!parent) top.push_back(it);
        m_items.push_back(it);
    }
    m_tree->addTopLevelItems(top);
    // Remembered so that render() can skip the rebuild next time. It starts at -1, so a first
    // model with another number builds the tree.
    m_generation = m.generation;
}

void PossibleMatchesPage::render(const calling::PossibleMatches& m) {
    // Expanding and selecting below would otherwise emit the tree's signals and come back to the
    // owner as operator actions.
    const QSignalBlocker block(m_tree);
    if (m.generation != m_generation) rebuildItems(m);
    // Runs after the rebuild because an item outside a tree cannot be expanded. Both lengths bound
    // the loop, so a node list that differs within one generation cannot lead outside either
    // vector.
    for (size_t i = 0; i < m.nodes.size() && i < m_items.size(); ++i) {
        // a round of the page's own list: the node's flag, never the item's memory of it
        if (m_items[i]->isExpanded() != m.nodes[i].expanded) m_items[i]->setExpanded(m.nodes[i].expanded);
    }
    // With 0 or an unknown number the tree keeps its current item and scroll position.
    if (QTreeWidgetItem* sel = item(m.selected)) {
        m_tree->setCurrentItem(sel);
        m_tree->scrollToItem(sel);
    }
    if (m.focusTree) m_tree->setFocus(Qt::OtherFocusReason);

    m_select->setText(m.selectCaption);
    button(QStringLiteral("Cmd_Disz"))->setEnabled(m.diszEnabled);
    m_aufruf->setEnabled(m.aufrufEnabled);
    m_tische->setText(m.tischeBelegt);
    m_info->setVisible(m.infoAufrufVisible);
    m_help->setVisible(m.helpVisible);
    // The pointer line is painted by the page itself, so showing or hiding the note needs a
    // repaint of the page and not just of the note.
    update();
}

void PossibleMatchesPage::setTreeHeight(int h) {
    m_tree->setGeometry(kTreeLeft, kTreeTop, kTreeWidth, h);
    // For h = 335 the panel moves to 42 + 335 + 4 = 381. Only its place changes; its height stays
    // as built.
    m_help->move(kTreeLeft, kTreeTop + h + 4);
}

void PossibleMatchesPage::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The page does not choose the tree's height itself: the signal lets the owner work it out and
    // call setTreeHeight().
    emit resized();
}

void PossibleMatchesPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(rect(), graphic::picture(QStringLiteral("bg_h07"), size()));
    if (m_info->isVisible()) {
        // the slanted pointer from the note up to the box of the call button, beside the warning
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(150, 20, 20), 2));
        // With the built geometry the line runs from (538, 242) up to (522, 175). It stays left of
        // the warning label, which begins at x = 542 and, being a child, would be painted over it.
        const QPoint from = m_info->geometry().topLeft() + QPoint(4, 0);
        const QPoint to(m_cont1->geometry().left() + 8, m_cont1->geometry().bottom() + 2);
        p.drawLine(from, to);
    }
}

}  // namespace ui

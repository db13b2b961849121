/*
 * Shows the .dbf tables of one folder in a modal dialog and runs backup and restore between the
 * working folder and a folder derived from the shown one. Everything turns on m_shown:
 * showFolder() is the one place that sets it, and the double click, the new-folder row, the drive
 * choice, backup and restore all start from it. The constructor builds the controls, connects them
 * by object name and shows the working folder last. Creating a folder is driven by focus:
 * openNewFolder() shows the input row, and its loss of focus leads through eventFilter() to
 * newFolderEntered().
 */
#include "ui/maintenance/backup_window.h"

#include "maintenance/backup.h"
#include "platform/desk.h"
#include "platform/folders.h"
#include "store/guard.h"
#include "store/tables.h"
#include "ui/controls/controls.h"
#include "ui/controls/page_controls.h"
#include "ui/controls/plain_text.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

namespace ui {

namespace {

// The line under the list when no table is chosen: the backup folder under the working folder.
QString defaultLabel(const QString& workFolder) {
    return QStringLiteral("Ohne Auswahl wird das Unter-Verzeichnis   \"") +
           platform::shownFolder(QStringLiteral(" ..\\ko__copy \\ "),
                                 QDir(workFolder).filePath(QString::fromLatin1(maintenance::kCopyFolder))) +
           QStringLiteral("\"   verwendet !!");
}

}  // namespace

// The body reads m_env because env has been moved from. The object names are also lookup keys:
// button() finds the controls by them for the connects below, so a renamed button must be changed
// in both places.
BackupWindow::BackupWindow(MaintenanceEnv env, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_env(std::move(env)) {
    setObjectName(QStringLiteral("backup"));
    setWindowTitle(QStringLiteral("BACKUP / RESTORE"));
    setModal(true);
    setFixedSize(560, 440);

    auto* heading = plainLabel(QStringLiteral("Daten Backup  ---  Daten Restore"), this);
    heading->setObjectName(QStringLiteral("heading"));
    heading->setGeometry(20, 10, 520, 30);
    heading->setAlignment(Qt::AlignCenter);
    QFont hf = heading->font();
    hf.setPointSize(14);
    hf.setBold(true);
    heading->setFont(hf);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("File1"));
    m_list->setGeometry(60, 50, 330, 260);
    m_label = plainLabel(defaultLabel(m_env.tables.workFolder()), this);
    m_label->setObjectName(QStringLiteral("Label_Datei"));
    // two lines, for a backup folder named by its whole path
    m_label->setGeometry(20, 313, 520, 31);
    m_label->setWordWrap(true);

    m_newLabel = new VerticalCaption(QStringLiteral("Neues Verzeichnis "), this);
    m_newLabel->setObjectName(QStringLiteral("Label_NeuesVerz"));
    m_newLabel->setToolTip(QStringLiteral("Neues Unterverzeichnis anlegen !"));
    m_newLabel->setGeometry(20, 50, 30, 260);
    m_newLabel->setCursor(Qt::PointingHandCursor);
    // The caption is a label without a clicked signal, so its mouse press is caught in
    // eventFilter().
    m_newLabel->installEventFilter(this);

    m_pathBox = new QLineEdit(this);
    m_pathBox->setObjectName(QStringLiteral("Text_Pfad"));
    m_pathBox->setGeometry(20, 345, 250, 24);
    // Only displays the parent folder of the new one; the operator types in m_input.
    m_pathBox->setEnabled(false);
    m_input = new QLineEdit(this);
    m_input->setObjectName(QStringLiteral("Text_NeuesVerz"));
    m_input->setGeometry(275, 345, 190, 24);
    m_ok = namedButton(this, "Cmd_OK", QStringLiteral("OK"), {}, QRect(470, 345, 70, 24));
    // The three controls form one row that is shown and hidden together. Its hidden state also
    // means that no entry is in progress, which eventFilter() and newFolderEntered() both test.
    // The casts give the braced list one common element type.
    for (QWidget* w : {static_cast<QWidget*>(m_pathBox), static_cast<QWidget*>(m_input), static_cast<QWidget*>(m_ok)})
        w->hide();
    m_input->installEventFilter(this);

    namedButton(this, "Cmd_LW", QStringLiteral("LW"), QStringLiteral("Laufwerk Auswahl"), QRect(400, 50, 140, 30));
    namedButton(this, "Cmd_Backup", QStringLiteral("Backup (Speichern)"),
                QStringLiteral("Speichern der Daten-Files in das oben angezeigte Verzeichnis"),
                QRect(400, 110, 140, 40));
    namedButton(this, "Cmd_Restore", QStringLiteral("Restore (Laden)"),
                QStringLiteral("Laden der Daten-Files aus dem oben angezeigtem Verzeichnis."),
                QRect(400, 160, 140, 40));
    namedButton(this, "Cmd_Beenden", QStringLiteral("Beenden und zurück"), {}, QRect(380, 390, 160, 34));

    // a choice of the operator, not the current row the list takes with the focus
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { entryChosen(m_list->currentRow()); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* it) {
        // "[..]" and "[name]" go to that folder
        const QString t = it->text();
        const int row = m_list->row(it);
        // The drive line in row 0 starts with a bracket too, so the row test is needed to keep it
        // from being taken for a folder.
        if (row < 2 || !t.startsWith(QLatin1Char('['))) return;
        const QString name = t.mid(1, t.size() - 2);
        // With C:/daten/ko shown, "[..]" gives C:/daten/ko/.., which cleanPath shortens to
        // C:/daten; "[alt]" gives C:/daten/ko/alt.
        const QString next = QDir::cleanPath(QDir(m_shown).filePath(name));
        // A folder that has vanished since the list was filled is ignored. The call comes last
        // because showFolder() clears the list and so deletes the clicked item.
        if (QFileInfo(next).isDir()) showFolder(next);
    });
    connect(button(QStringLiteral("Cmd_LW")), &QPushButton::clicked, this, &BackupWindow::chooseDrive);
    connect(button(QStringLiteral("Cmd_Backup")), &QPushButton::clicked, this, &BackupWindow::doBackup);
    connect(button(QStringLiteral("Cmd_Restore")), &QPushButton::clicked, this, &BackupWindow::doRestore);
    connect(button(QStringLiteral("Cmd_Beenden")), &QPushButton::clicked, this, &QDialog::close);
    // OK does no work of its own: taking the focus away from the input box is what starts
    // newFolderEntered().
    connect(m_ok, &QPushButton::clicked, this, [this] { m_ok->setFocus(); });

    // Needs m_list and m_label, so it stays after their creation.
    showFolder(m_env.tables.workFolder());
}

QPushButton* BackupWindow::button(const QString& name) const { return findChild<QPushButton*>(name); }

// Rebuilds the whole list for a folder. The row order is relied on elsewhere: row 0 is the drive
// and row 1 the path, both skipped by entryChosen() and by the double click, and entries in
// brackets are folders. Change the layout only together with those two.
void BackupWindow::showFolder(const QString& folder) {
    // Stored absolute and cleaned, because the other methods join names directly to it.
    m_shown = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // Without the block, clearing a list with a selected entry could call entryChosen() while the
    // rows are being replaced.
    m_list->blockSignals(true);
    m_list->clear();
    const QDir dir(m_shown);
    // the drive, the folder's path, then its folders and its tables
    QString root = QDir::toNativeSeparators(QFileInfo(m_shown).absoluteDir().rootPath());
    m_list->addItem(QStringLiteral("[") + root + QStringLiteral("]"));
    m_list->addItem(QDir::toNativeSeparators(m_shown));
    // A drive's root has no parent to go up to.
    if (!dir.isRoot()) m_list->addItem(QStringLiteral("[..]"));
    for (const QString& d : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        if (!d.startsWith(QLatin1Char('~'))) m_list->addItem(QStringLiteral("[") + d + QStringLiteral("]"));
    for (const QString& f : dir.entryList({QStringLiteral("*.dbf")}, QDir::Files, QDir::Name | QDir::IgnoreCase))
        m_list->addItem(f);
    m_list->blockSignals(false);
    // The new list has no selection, so the label goes back to the text for no choice.
    m_label->setText(defaultLabel(m_env.tables.workFolder()));
}

void BackupWindow::entryChosen(int row) {
    QListWidgetItem* it = row >= 0 ? m_list->item(row) : nullptr;
    // the drive and path lines and the folder entries show nothing
    if (!it || row < 2 || it->text().startsWith(QLatin1Char('['))) {
        m_label->clear();
        return;
    }
    const QFileInfo fi(QDir(m_shown).filePath(it->text()));
    const QDateTime t = fi.lastModified();
    // German dates with a two-digit year, as everywhere in the program
    m_label->setText(it->text() + QStringLiteral("    ") + t.date().toString(QStringLiteral("dd.MM.yy")) +
                     QStringLiteral("   ") + t.time().toString(QStringLiteral("hh:mm:ss")));
}

// Turns two raw events into actions. The press on the caption is consumed by returning true; the
// input box's FocusOut is passed on, so the box still handles it itself.
bool BackupWindow::eventFilter(QObject* o, QEvent* e) {
    if (o == m_newLabel && e->type() == QEvent::MouseButtonPress) {
        openNewFolder();
        return true;
    }
    // Once the row is hidden, a late FocusOut starts nothing. The queued call runs only after the
    // focus change is complete, so message boxes are not opened in the middle of it.
    if (o == m_input && e->type() == QEvent::FocusOut && !m_input->isHidden()) {
        // a message box taking the focus must not run it twice
        QMetaObject::invokeMethod(this, &BackupWindow::newFolderEntered, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(o, e);
}

void BackupWindow::openNewFolder() {
    m_pathBox->setText(QDir::toNativeSeparators(m_shown));
    m_input->clear();
    for (QWidget* w : {static_cast<QWidget*>(m_pathBox), static_cast<QWidget*>(m_input), static_cast<QWidget*>(m_ok)})
        w->show();
    // The focus must go to the input after it is shown: only a box that has held the focus can
    // lose it, and that loss is what completes the entry.
    m_input->setFocus();
}

QString BackupWindow::newFolderText(const QString& name) const {
    return platform::shownFolder(QStringLiteral("..\\") + name, QDir(m_shown).filePath(name));
}

// Takes the typed name, asks, and creates the folder below m_shown. Leaving the box empty or blank
// cancels without a message.
void BackupWindow::newFolderEntered() {
    // The message boxes below run their own event loop, in which another queued call can arrive;
    // m_handling stops that one. A call that arrives after the row was hidden is stopped by the
    // second test.
    if (m_handling || m_input->isHidden()) return;
    m_handling = true;
    for (QWidget* w : {static_cast<QWidget*>(m_pathBox), static_cast<QWidget*>(m_input), static_cast<QWidget*>(m_ok)})
        w->hide();
    const QString typed = m_input->text();
    m_input->clear();
    if (!typed.trimmed().isEmpty()) {
        platform::Desk& desk = m_env.desk;
        const QString name = maintenance::safeFolderName(typed);
        // An empty result means the name was refused, so the message quotes what was typed
        // instead.
        if (name.isEmpty()) {
            desk.ok(QStringLiteral("Der Name \"%1\" ist kein zulässiger Verzeichnisname !\n\n"
                                   "Erlaubt ist ein einzelner Name ohne \\ / : * ? \" < > |.")
                        .arg(typed.trimmed()),
                    QStringLiteral("Neues Verzeichnis wird erstellt."), platform::Icon::Exclamation);
        } else if (desk.question(QStringLiteral("Neues Verzeichnis:  ") + newFolderText(name) +
                                     QStringLiteral("\n\nVerzeichnis erstellen ?"),
                                 QStringLiteral("Neues Verzeichnis wird erstellt.")) == platform::Answer::Yes) {
            // mkpath also succeeds when the folder already exists, so an existing name brings no
            // error message.
            if (!QDir(m_shown).mkpath(name))
                desk.ok(QStringLiteral("Das Verzeichnis %1 kann nicht angelegt werden !").arg(newFolderText(name)),
                        QStringLiteral("FEHLER:"), platform::Icon::Exclamation);
            // Reads the same folder again so that the new entry appears. The view stays in the
            // parent; the operator enters the new folder by double click.
            showFolder(m_shown);
        }
    }
    m_handling = false;
}

void BackupWindow::chooseDrive() {
    const QString chosen = m_env.desk.chooseFolder(QStringLiteral("Laufwerk Auswahl"), m_shown);
    // An empty answer, or one that is not a folder, leaves the present view as it is.
    if (!chosen.isEmpty() && QFileInfo(chosen).isDir()) showFolder(chosen);
}

// The target is worked out from the working folder and the shown one. The view moves there only
// when the backup reports success, otherwise the old list stays.
void BackupWindow::doBackup() {
    store::guarded(m_env.desk, QStringLiteral("BACKUP"), [this] {
        maintenance::Env env = m_env;
        const QString target = maintenance::backupFolder(m_env.tables.workFolder(), m_shown);
        if (maintenance::backup(env, target)) showFolder(target);
    });
}

void BackupWindow::doRestore() {
    store::guarded(m_env.desk, QStringLiteral("RESTORE"), [this] {
        maintenance::Env env = m_env;
        maintenance::restore(env, maintenance::backupFolder(m_env.tables.workFolder(), m_shown), &m_env.view);
    });
    // Outside the guarded block, so the list is read again whatever the restore returned.
    showFolder(m_shown);
}

void BackupWindow::closeEvent(QCloseEvent* e) {
    // The tables are closed before the window goes. Cmd_Beenden is connected to close() and
    // therefore passes through here as well.
    m_env.tables.closeAll();
    QDialog::closeEvent(e);
}

}  // namespace ui

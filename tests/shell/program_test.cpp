// The built program in a working folder of its own: it starts, fills the shared folder and
// ends with exit code 0 when it is asked to quit from outside.
#include "dbf/table.h"
#include "support/test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace {

struct QuitCase {
    const char* name;
    int signal;
    bool duringStart;  // sent as soon as the start has begun writing the working folder
};

void PrintTo(const QuitCase& c, std::ostream* os) { *os << c.name; }

class QuitFromOutside : public ::testing::TestWithParam<QuitCase> {
protected:
    testing_support::TempFolder work;
    testing_support::TempFolder home;
    QProcess program;

    QString sharedFile(const QString& name) const {
        return home.file(QStringLiteral("EXTERNE_v_ERGEBNISANZEIGE/") + name);
    }
    std::string output() { return (program.readAllStandardOutput() + program.readAllStandardError()).toStdString(); }

    // Waits until the file exists, while the program runs.
    bool waitFor(const QString& path, int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            if (QFile::exists(path)) return true;
            if (program.state() == QProcess::NotRunning) return false;
            program.waitForFinished(10);
        }
        return false;
    }

    void startProgram() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());  // the shared folder lies under it
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(work.path());
        program.setProgram(QStringLiteral(KO_PROGRAM));
        program.start();
        ASSERT_TRUE(program.waitForStarted(5000));
    }

    void TearDown() override {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
    }
};

// Work files an earlier run left in the working folder.
const QStringList kWorkFiles{"Dat_copy.DBF", "tmp_AKCode.dbf", "dsAuswahl.dbf", "Qel6.idx"};

TEST_P(QuitFromOutside, EndsTheProgramWithExitCodeZero) {
    for (const QString& f : kWorkFiles) work.write(f, "work file");
    startProgram();

    if (GetParam().duringStart) {
        ASSERT_TRUE(waitFor(work.file("koconfig.dbf"), 20000)) << output();
    } else {
        ASSERT_TRUE(waitFor(sharedFile("_Ext_ko_cfg.dbf"), 20000)) << output();
        program.waitForFinished(300);  // the window opens
        ASSERT_EQ(program.state(), QProcess::Running) << output();
    }
    ASSERT_EQ(::kill(pid_t(program.processId()), GetParam().signal), 0);

    ASSERT_TRUE(program.waitForFinished(5000)) << "still running after the quit request";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << output();
    EXPECT_EQ(program.exitCode(), 0) << output();

    // the start was complete and the tables are sound for the next start
    EXPECT_TRUE(QFile::exists(sharedFile("_Ext_ko_cfg.dbf")));
    EXPECT_TRUE(QDir(home.file("EXTERNE_v_ERGEBNISANZEIGE/DOPPEL_MELDUNGEN")).exists());
    for (const char* t : {"zeit", "spiele", "schiris", "ko_teiln", "ko_disz", "koconfig"}) {
        const QString path = work.file(QString::fromLatin1(t) + QStringLiteral(".dbf"));
        EXPECT_NO_THROW(dbf::Table::open(path, dbf::OpenMode::Exclusive)) << t;
        EXPECT_FALSE(QFile::exists(path + QStringLiteral(".~rpl"))) << t;
    }
    EXPECT_EQ(dbf::Table::open(work.file("spiele.dbf"), dbf::OpenMode::Shared)->recordCount(), 12);
    // the work files go as at the program's own exit
    for (const QString& f : kWorkFiles) EXPECT_FALSE(work.exists(f)) << f.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitFromOutside,
                         ::testing::Values(QuitCase{"Term", SIGTERM, false}, QuitCase{"Hup", SIGHUP, false},
                                           QuitCase{"Int", SIGINT, false}, QuitCase{"TermDuringStart", SIGTERM, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A quit from outside while a box of the start waits for the operator: the box goes and the
// program ends with exit code 0, whether the box was the end of the start or not.
class QuitWhileABoxIsOpen : public QuitFromOutside {};

TEST_F(QuitWhileABoxIsOpen, EndsTheProgramAlsoAfterTheBoxThatEndsTheStart) {
    // a first start makes the tables; then VYK holds the participants
    startProgram();
    ASSERT_TRUE(waitFor(sharedFile("_Ext_ko_cfg.dbf"), 20000)) << output();
    ::kill(pid_t(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(5000));
    dbf::TablePtr held = dbf::Table::open(work.file("ko_teiln.dbf"), dbf::OpenMode::Exclusive);
    QFile::remove(sharedFile("_Ext_ko_cfg.dbf"));

    startProgram();
    program.waitForFinished(1500);  // the box of the held table waits for the operator
    ASSERT_EQ(program.state(), QProcess::Running) << output();
    ASSERT_EQ(::kill(pid_t(program.processId()), SIGTERM), 0);
    ASSERT_TRUE(program.waitForFinished(5000)) << "still running after the quit request";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << output();
    EXPECT_EQ(program.exitCode(), 0) << output();
    EXPECT_FALSE(QFile::exists(sharedFile("_Ext_ko_cfg.dbf")));
}

TEST_F(QuitWhileABoxIsOpen, EndsTheProgramAfterTheStartWhenTheBoxLetsItGoOn) {
    // a table list of the older structure: the start says so in a box and then goes on
    {
        dbf::Structure old{dbf::C("tisch", 2), dbf::C("na_1", 16), dbf::C("na_2", 16)};
        dbf::Table::create(work.file("spiele.dbf"), old)->appendBlank();
    }
    for (const QString& f : kWorkFiles) work.write(f, "work file");
    startProgram();
    program.waitForFinished(1500);
    ASSERT_EQ(program.state(), QProcess::Running) << output();
    ASSERT_FALSE(QFile::exists(sharedFile("_Ext_ko_cfg.dbf"))) << "no box held the start";
    ASSERT_EQ(::kill(pid_t(program.processId()), SIGTERM), 0);
    ASSERT_TRUE(program.waitForFinished(5000)) << "still running after the quit request";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << output();
    EXPECT_EQ(program.exitCode(), 0) << output();
    // the start went on to its end, and the run's work files went
    EXPECT_TRUE(QFile::exists(sharedFile("_Ext_ko_cfg.dbf")));
    dbf::TablePtr spiele = dbf::Table::open(work.file("spiele.dbf"), dbf::OpenMode::Shared);
    EXPECT_EQ(spiele->field(spiele->fieldIndex("na_1")).width, 28);
    for (const QString& f : kWorkFiles) EXPECT_FALSE(work.exists(f)) << f.toStdString();
}

}  // namespace

// SPDX-License-Identifier: MIT
// The application object's standard error report: errors escaping event handlers are caught where
// events are delivered, shown with the title and full-stop rules, and the program goes on.
#include "platform/system/Application.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QtTest/qtestspontaneevent.h>

#include <stdexcept>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct Report {
    QString title;
    QString text;
};

// Collects the reports that the application object is given instead of showing a box, for as
// long as it lives; without one, the application shows its box.
class ReportCollector {
public:
    ReportCollector() { Active() = this; }
    ~ReportCollector() { Active() = nullptr; }
    ReportCollector(const ReportCollector&) = delete;
    ReportCollector& operator=(const ReportCollector&) = delete;

    // The application object's reporter.
    static void Receive(const QString& title, const QString& text) {
        if (Active() != nullptr) {
            Active()->reports.push_back({title, text});
        } else {
            platform::Application::ShowErrorBox(title, text);
        }
    }

    std::vector<Report> reports;

private:
    static ReportCollector*& Active() {
        static ReportCollector* active = nullptr;
        return active;
    }
};

// A line edit whose key handler fails on "!" and types every other key as usual.
class FailingEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->text() == u"!") {
            throw std::runtime_error("Valeur refus\xC3\xA9"
                                     "e");
        }
        QLineEdit::keyPressEvent(event);
    }
};

} // namespace

class TestApplication : public QObject {
    Q_OBJECT

private slots:
    void errorInHandlerIsReportedAndProgramGoesOn();
    void errorInSlotOfClickIsReported();
    void title_data();
    void title();
    void reportText_data();
    void reportText();
    void defaultReportIsErrorBoxWithOk();
    void errorBoxShowsTextAsIs_data();
    void errorBoxShowsTextAsIs();
    // Last: the quit it delivers ends every event loop from then on.
    void windowSystemQuitIsAnnounced();
};

void TestApplication::errorInHandlerIsReportedAndProgramGoesOn() {
    ReportCollector collector;
    FailingEdit edit;
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));

    QTest::keyClicks(&edit, QStringLiteral("ab!c"));
    QCOMPARE(edit.text(), QStringLiteral("abc")); // the keys after the failure still arrive
    QCOMPARE(collector.reports.size(), std::size_t{1});
    QCOMPARE(collector.reports[0].title, platform::Application::Title());
    QCOMPARE(collector.reports[0].text, QStringLiteral(u"Valeur refusée."));
}

void TestApplication::errorInSlotOfClickIsReported() {
    ReportCollector collector;
    QPushButton button(QStringLiteral("OK"));
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&clicks] {
        if (++clicks == 1) {
            throw std::invalid_argument("premier clic");
        }
    });
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));

    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicks, 2);
    QCOMPARE(collector.reports.size(), std::size_t{1});
    QCOMPARE(collector.reports[0].text, QStringLiteral("premier clic."));
    QVERIFY(!button.isDown()); // the button took the release after the failed click
}

void TestApplication::title_data() {
    QTest::addColumn<QString>("exe");
    QTest::addColumn<QString>("title");
    QTest::newRow("lower case stays") << "/opt/tools/voltaris"
                                      << "voltaris";
    QTest::newRow("upper case after the first") << "/opt/tools/VOLTARIS"
                                                << "Voltaris";
    QTest::newRow("up to the first dot") << "/opt/my.tools/ConvTool.2.0.exe"
                                         << "Convtool";
    QTest::newRow("accented letters") << u"/opt/ÉLAN.bin"_s << u"Élan"_s;
    QTest::newRow("dot first") << "/opt/.conv"
                               << "";
}

void TestApplication::title() {
    QFETCH(QString, exe);
    QFETCH(QString, title);
    QCOMPARE(platform::Application::TitleFromExe(exe), title);
}

void TestApplication::reportText_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text");
    QTest::newRow("letter") << u"Impossible d'écrire dans /tmp/conv.ini"_s
                            << u"Impossible d'écrire dans /tmp/conv.ini."_s;
    QTest::newRow("full stop") << "Fini."
                               << "Fini.";
    QTest::newRow("exclamation mark, below the full stop") << "Non !"
                                                           << "Non !";
    QTest::newRow("closing parenthesis, below") << "(x)"
                                                << "(x)";
    QTest::newRow("hyphen, just below") << "a-"
                                        << "a-";
    QTest::newRow("slash, just above") << "a/"
                                       << "a/.";
    QTest::newRow("digit") << "Erreur 5"
                           << "Erreur 5.";
    QTest::newRow("accented letter") << u"Déjà vu é"_s << u"Déjà vu é."_s;
    QTest::newRow("blank at the end") << "a "
                                      << "a ";
    QTest::newRow("empty") << ""
                           << "";
}

void TestApplication::reportText() {
    QFETCH(QString, message);
    QFETCH(QString, text);
    QCOMPARE(platform::Application::ReportText(message), text);
}

void TestApplication::defaultReportIsErrorBoxWithOk() {
    bool seen = false;
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box != nullptr);
        seen = true;
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(box->windowTitle(), platform::Application::Title());
        QCOMPARE(box->text(), QStringLiteral("Plus de place."));
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    platform::Application::ShowException(std::runtime_error("Plus de place"));
    QVERIFY(seen);
}

// The text comes from outside (a file's path names any folder a user could make): the box shows
// it character for character, never as markup or a link.
void TestApplication::errorBoxShowsTextAsIs_data() {
    QTest::addColumn<QString>("message");
    QTest::newRow("markup")
        << u"Impossible d'écrire dans /tmp/<h1><font color=red>x</font></h1>/v.ini"_s;
    QTest::newRow("link")
        << u"Impossible d'écrire dans /tmp/<a href=\"https://x.invalid\">ici</a>/v.ini"_s;
    QTest::newRow("entity") << u"Impossible d'écrire dans /tmp/&lt;b&gt;&amp;/v.ini"_s;
    QTest::newRow("line break tag") << u"<br>Impossible d'écrire dans /tmp/a<br>b/v.ini"_s;
}

void TestApplication::errorBoxShowsTextAsIs() {
    QFETCH(QString, message);
    struct Seen {
        bool box = false;
        Qt::TextFormat boxFormat = Qt::AutoText;
        Qt::TextFormat labelFormat = Qt::AutoText;
        QString labelText;
    } seen;
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        seen.box = true;
        seen.boxFormat = box->textFormat();
        if (const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            seen.labelFormat = label->textFormat();
            seen.labelText = label->text();
        }
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    const QString text = platform::Application::ReportText(message);
    platform::Application::ShowErrorBox(platform::Application::Title(), text);
    QVERIFY(seen.box);
    QCOMPARE(seen.boxFormat, Qt::PlainText);
    QCOMPARE(seen.labelFormat, Qt::PlainText);
    QCOMPARE(seen.labelText, text);
}

// The window system's request to end (the session manager's last word) comes as a spontaneous
// quit and is announced before Qt closes the windows; the program's own quit, after its last
// window closed, is not a request from outside.
void TestApplication::windowSystemQuitIsAnnounced() {
    auto* application = qobject_cast<platform::Application*>(QCoreApplication::instance());
    QVERIFY(application != nullptr);
    QSignalSpy spy(application, &platform::Application::terminationRequested);
    QEvent own(QEvent::Quit);
    QCoreApplication::sendEvent(application, &own);
    QCOMPARE(spy.count(), 0);
    QEvent fromWindowSystem(QEvent::Quit);
    QSpontaneKeyEvent::setSpontaneous(&fromWindowSystem);
    // As the window system's events are delivered: sendEvent() would clear the mark.
    application->notify(application, &fromWindowSystem);
    QCOMPARE(spy.count(), 1);
}

int main(int argc, char** argv) {
    platform::Application app(argc, argv, ReportCollector::Receive);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "Application_test.moc"

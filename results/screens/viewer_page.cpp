/*
 * Shows an HTML report on a page and publishes it by FTP. ShowReportInViewer loads the file into
 * the shared page through Display, which remembers its path, and F10 passes that path to
 * PublishReport. There the login dialog supplies the connection data, the port is checked, and the
 * transfer runs on a second thread while the page keeps painting. The outcome goes to the event
 * log and to a message box.
 */
#include "results/screens/viewer_page.h"

#include "foundation/atomic_file.h"
#include "foundation/config_lookups.h"
#include "foundation/event_log.h"
#include "foundation/text_codec.h"
#include "results/publishing/ftp_publisher.h"
#include "results/screens/ftp_login_window.h"
#include "screens/held_keys.h"
#include "screens/message_box.h"
#include "screens/qt_text.h"
#include "screens/screen_style.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTextBrowser>

#include <chrono>
#include <future>

namespace quen {
namespace {

std::string Word(const char* key) { return LanguageText(key); }

// Runs the publication off the screen's thread and keeps the screen painted
// meanwhile, its message line saying what goes on; keys typed in the
// meantime are held and taken once it ended (by the message box that follows).
FtpOutcome PublishKeepingScreen(FramePage& page, const FtpPublication& publication)
{
    HeldKeys held;
    const QString kept = page.Messages()->text();
    page.SetMessages(UpperCase(Word("word_publishing")) + ", " + Word("word_wait") + "...");
    page.Messages()->repaint();
    // The task holds publication by reference, which works because this function does not return
    // before the task has ended. It runs outside the main thread, so PublishByFtp must not touch
    // widgets.
    std::future<FtpOutcome> running = std::async(std::launch::async, [&] { return PublishByFtp(publication); });
    // Each turn waits at most about 20 ms for the result and then lets Qt handle what is pending,
    // so the loop ends soon after the task without spinning.
    while (running.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
        QApplication::processEvents();
    // Restored before get(), which rethrows an exception from the task; the message line is then
    // back in that case too.
    page.Messages()->setText(kept);
    return running.get();
}

// Works on one string only. The login fields and the publication hold separate copies of the
// password, so PublishReport calls this for each.
void Forget(std::string& secret)
{
    std::fill(secret.begin(), secret.end(), '\0');
    secret.clear();
}

} // namespace

ViewerPage::ViewerPage(QWidget* parent) : FramePage(parent)
{
    setWindowTitle(QStringLiteral("Quenvarith - viewer"));
    MakeStaticText(this, {48, 127, 921, 33}, colors::kSteelBlue, colors::kWhite, 24,
                   ToQt(UpperCase(Word("word_viewer"))));
    view_ = new QTextBrowser(this);
    view_->setGeometry(48, 166, 921, 507);
    view_->setOpenLinks(false); // keyboard only: the report stays the page shown
    SetPageTexts(OwnerTitle());
}

// The constructor passes the owner's title, which stands until Display puts a report's name in its
// place.
void ViewerPage::SetPageTexts(const std::string& name)
{
    SetTitleA(name);
    SetTitleB(Word("word_result") + " " + Word("word_gp"));
    SetMessages("[ESC] " + Word("word_close") + "  [PGDW] [PGUP] " + Word("word_move") + " [F10] " +
                Word("word_publish"));
}

bool ViewerPage::Display(const std::filesystem::path& htmlReport, const std::string& name)
{
    std::string page;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(htmlReport, ec) || !ReadWholeFile(htmlReport, page))
        return false;
    // Set only once the file has been read. After a failure both the text and shown_ stay as they
    // were, so F10 still publishes the report on screen.
    shown_ = htmlReport;
    view_->setFocus();
    SetPageTexts(name);
    // Reports are Windows-1252; pictures they name are found beside them.
    view_->setSearchPaths({QString::fromStdString(htmlReport.parent_path().string())});
    // Has to come after the search paths, which the browser uses to find pictures given by
    // relative names.
    view_->setHtml(ToQt(page));
    view_->verticalScrollBar()->setValue(0);
    return true;
}

bool ViewerPage::KeyDown(const KeyPress& key)
{
    switch (key.key) {
    case key::Escape: hide(); return true;
    case key::F10:
        // Before the first report is displayed there is nothing to publish; F10 is then taken
        // without effect.
        if (!shown_.empty())
            PublishReport(shown_);
        return true;
    case key::PageUp: view_->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub); return true;
    case key::PageDown: view_->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd); return true;
    default: return false;
    }
}

ViewerPage& TheViewerPage()
{
    static ViewerPage* page = new ViewerPage;
    return *page;
}

void PublishReport(const std::filesystem::path& htmlReport)
{
    FtpLoginFields fields{
        GetParameter("ftp_host"), GetParameter("ftp_port"), GetParameter("ftp_path"), GetParameter("ftp_user"), {}};
    if (!TheFtpLogin().Ask(&fields))
        return;
    QApplication::processEvents(); // the dialog's place is repainted before the wait
    // The port is free text from the dialog, so it is checked before any connection is tried. The
    // message quotes it as typed, to let the operator see what was wrong.
    const std::optional<int> port = FtpPortOfText(fields.port);
    if (!port) {
        Forget(fields.password);
        ShowMessageBox(UpperCase(Word("word_port") + " '" + fields.port + "' : " + Word("frase_invalid_data")) +
                       " ! [ENTER]");
        return;
    }
    FtpPublication publication{fields.server,
                               *port,
                               fields.folder,
                               fields.user,
                               fields.password,
                               htmlReport,
                               {},
                               FtpTlsOfText(GetParameter("ftp_tls"))};
    // The publication took its own copy above, so this one can go before the wait; the other is
    // needed until the transfer ends.
    Forget(fields.password);
    const FtpOutcome outcome = PublishKeepingScreen(TheViewerPage(), publication);
    Forget(publication.password);

    // The log names the server, the user and the folder; never the password.
    const std::string where = fields.user + "@" + fields.server + ":" + std::to_string(*port) + "/" +
                              Trim(fields.folder) + (outcome.overTls ? " (TLS)" : " (plain FTP)");
    // Converted in the same way as the title in ReportTitleOfFile, so log and screen write the
    // report's name alike.
    const std::string file = Utf8ToCp1252(htmlReport.filename().string());
    if (outcome.published) {
        LogEvent("report published: " + file + " to " + where);
        ShowMessageBox(UpperCase(Word("word_published")) + " [ENTER]", MessageTone::kSuccess);
    } else {
        LogEvent("report not published: " + file + " to " + where + ": " + outcome.error);
        ShowMessageBox(UpperCase(outcome.error) + " [ENTER]");
    }
}

std::string ReportTitleOfFile(const std::filesystem::path& htmlReport)
{
    std::string name = Utf8ToCp1252(htmlReport.stem().string());
    // Cuts up to and including the first separator only: "03 - Summer Cup - Final.html" gives
    // "Summer Cup - Final". A name without " - " is kept whole, less its extension.
    if (std::size_t dash = name.find(" - "); dash != std::string::npos)
        name.erase(0, dash + 3);
    return name;
}

void ShowReportInViewer(const std::filesystem::path& htmlReport)
{
    ShowReportInViewer(htmlReport, ReportTitleOfFile(htmlReport));
}

void ShowReportInViewer(const std::filesystem::path& htmlReport, const std::string& name)
{
    ViewerPage& page = TheViewerPage();
    // Loaded before the page is shown, so the report shown earlier does not flash up first.
    page.Display(htmlReport, name);
    page.ShowPage();
}

} // namespace quen

// The report viewer: an HTML report shown inside the screen frame, scrolled
// with Page Up and Page Down, published to the club's FTP server with F10.
#pragma once

#include "screens/frame_page.h"

#include <filesystem>
#include <string>

class QTextBrowser;

namespace quen {

class ViewerPage final : public FramePage {
public:
    explicit ViewerPage(QWidget* parent = nullptr);
    // Shows the report when the file exists (title line A = name); otherwise
    // the page keeps what it showed. False when the file does not exist.
    bool Display(const std::filesystem::path& htmlReport, const std::string& name);
    const std::filesystem::path& ShownFile() const { return shown_; }
    QTextBrowser* View() const { return view_; }

protected:
    bool KeyDown(const KeyPress& key) override;

private:
    void SetPageTexts(const std::string& name);
    QTextBrowser* view_;
    std::filesystem::path shown_;
};

ViewerPage& TheViewerPage();

// F10: the login dialog, then the upload of the file; the outcome in the
// message box. ESC in the dialog publishes nothing and shows nothing.
void PublishReport(const std::filesystem::path& htmlReport);

// The name of a championship report as title line A: its file name without
// the leading date and the extension ("2010-03-15 - Winter Cup.HTM" gives
// "Winter Cup").
std::string ReportTitleOfFile(const std::filesystem::path& htmlReport);

// Shows that HTML report in the viewer page (F10 publishes it); ESC hides it
// and the page that was showing comes back. A missing file shows nothing new.
void ShowReportInViewer(const std::filesystem::path& htmlReport);
// The same with the name for title line A given.
void ShowReportInViewer(const std::filesystem::path& htmlReport, const std::string& name);

} // namespace quen

/*
 * Asks for the FTP login in a small window that is made once and reused. Ask fills the edits from
 * the caller's fields, runs the window and copies the edits back only when it ends with yes, so a
 * cancelled window leaves the fields as they were. KeyDown makes Enter step to the next edit and
 * confirm on the password.
 */
#include "results/screens/ftp_login_window.h"

#include "foundation/config_lookups.h"
#include "foundation/text_codec.h"
#include "screens/qt_text.h"
#include "screens/screen_style.h"

#include <QLineEdit>

namespace quen {

FtpLoginWindow::FtpLoginWindow(QWidget* parent) : SmallWindow(601, 252, parent)
{
    setWindowTitle(QStringLiteral("Quenvarith - FTP"));
    const char* titles[] = {"word_server", "word_port", "word_path", "word_user", "word_password"};
    // The order of the titles sets the index of each edit, and with it the way Enter moves.
    for (int row = 0; row < 5; ++row) {
        const int top = 32 + 39 * row;
        MakeStaticText(this, {30, top, 203, 33}, colors::kSteelBlue, colors::kWhite, 24,
                       ToQt(UpperCase(LanguageText(titles[row]))));
        // Only the server name is put in lower case; path, user and password can depend on case.
        edits_[row] = MakeEdit(this, {239, top, 332, 33}, 24, row == 0 ? LetterCase::Lower : LetterCase::AsTyped);
    }
    MaskAsPassword(Password(), '*');
}

bool FtpLoginWindow::Ask(FtpLoginFields* fields)
{
    Server()->setText(ToQt(LowerCase(fields->server)));
    Port()->setText(ToQt(fields->port));
    Folder()->setText(ToQt(fields->folder));
    User()->setText(ToQt(fields->user));
    // Starts empty even when the fields hold a password, so it is typed anew each time.
    Password()->clear();
    Server()->setFocus();
    Server()->selectAll();
    const bool confirmed = exec() == kResultYes;
    if (confirmed) {
        fields->server = FromQt(Server()->text());
        fields->port = FromQt(Port()->text());
        fields->folder = FromQt(Folder()->text());
        fields->user = FromQt(User()->text());
        fields->password = FromQt(Password()->text());
    }
    Password()->clear();
    return confirmed;
}

bool FtpLoginWindow::KeyDown(const KeyPress& key)
{
    if (key.key == key::Escape) {
        done(kResultNo);
        return true;
    }
    if (key.key != key::Enter)
        return false;
    // Ends before the last edit, which has no follower.
    for (std::size_t i = 0; i + 1 < edits_.size(); ++i) {
        if (focusWidget() == edits_[i]) {
            edits_[i + 1]->setFocus();
            edits_[i + 1]->selectAll();
            return true;
        }
    }
    if (focusWidget() == Password())
        done(kResultYes);
    return true;
}

FtpLoginWindow& TheFtpLogin()
{
    // Held by a pointer, so no destructor runs at program exit, when the Qt application may
    // already be gone.
    static FtpLoginWindow* window = new FtpLoginWindow;
    return *window;
}

} // namespace quen

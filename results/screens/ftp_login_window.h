// The FTP login dialog: server, port, folder and user from the settings, and
// the password typed for this publication only.
#pragma once

#include "screens/small_window.h"

#include <array>
#include <string>

class QLineEdit;

namespace quen {

struct FtpLoginFields {
    std::string server;
    std::string port;
    std::string folder;
    std::string user;
    std::string password;
};

class FtpLoginWindow final : public SmallWindow {
public:
    explicit FtpLoginWindow(QWidget* parent = nullptr);
    // Modal. Shows the fields with an empty password, the server's text
    // selected; true when ENTER on the password closed it, the fields then
    // holding what was typed. The password field is emptied again on closing.
    bool Ask(FtpLoginFields* fields);

    QLineEdit* Server() const { return edits_[0]; }
    QLineEdit* Port() const { return edits_[1]; }
    QLineEdit* Folder() const { return edits_[2]; }
    QLineEdit* User() const { return edits_[3]; }
    QLineEdit* Password() const { return edits_[4]; }

protected:
    bool KeyDown(const KeyPress& key) override;

private:
    std::array<QLineEdit*, 5> edits_{};
};

FtpLoginWindow& TheFtpLogin();

} // namespace quen

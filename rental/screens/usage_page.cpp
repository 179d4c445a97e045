#include "rental/screens/usage_page.h"

#include "foundation/config_lookups.h"
#include "foundation/keys.h"
#include "foundation/text_codec.h"
#include "screens/menu_pages.h"
#include "screens/message_box.h"
#include "screens/qt_text.h"
#include "screens/screen_style.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace quen {
namespace {

void FocusAll(QLineEdit* edit)
{
    edit->setFocus();
    edit->selectAll();
}

} // namespace

UsagePage::UsagePage(std::function<void()> showListing, QWidget* parent)
    : FramePage(parent), showListing_(std::move(showListing))
{
    SetTitleA(OwnerTitle());
    SetTitleB(LanguageText("word_usage") + " " + LanguageText("word_slots"));
    setWindowTitle(TitleB()->text()); // the page can be told from outside (task lists, test drivers)
    SetMessages("[ESC] " + LanguageText("word_close"));

    auto* box = new QFrame(this);
    box->setGeometry(352, 287, 329, 122);
    box->setFrameShape(QFrame::NoFrame);
    const std::string date = LanguageText("word_date") + " ";
    MakeStaticText(box, {27, 24, 150, 33}, colors::kSteelBlue, colors::kWhite, 24,
                   ToQt(UpperCase(date + LanguageText("word_start"))));
    start_ = MakeEdit(box, {183, 24, 121, 33}, 24);
    MakeStaticText(box, {27, 63, 150, 33}, colors::kSteelBlue, colors::kWhite, 24,
                   ToQt(UpperCase(date + LanguageText("word_final"))));
    end_ = MakeEdit(box, {183, 63, 121, 33}, 24);

    // Filled once: the operator's dates stay between openings.
    const UsageDateTexts initial = InitialUsageDateTexts();
    start_->setText(ToQt(initial.start));
    end_->setText(ToQt(initial.end));
}

void UsagePage::LoadSaleLengths() { lengths_ = ReadPracticeSaleLengths(); }

void UsagePage::Open()
{
    ShowPage();
    FocusAll(start_);
}

bool UsagePage::KeyDown(const KeyPress& key)
{
    if (key.key == key::Escape) {
        hide();
        return true;
    }
    if (key.key != key::Enter)
        return false;
    // Enter with the focus in neither field does nothing but still counts as handled.
    if (focusWidget() == start_)
        FocusAll(end_);
    else if (focusWidget() == end_)
        Report();
    return true;
}

void UsagePage::Report()
{
    const UsageReportResult made = MakeUsageReport(FromQt(start_->text()), FromQt(end_->text()), lengths_);
    // A field to fix ends the run before anything is shown. Problems, in contrast, are displayed
    // and the listing can still follow when one was made.
    if (made.fieldToFix != UsageDateField::kNone) {
        FocusAll(made.fieldToFix == UsageDateField::kStart ? start_ : end_);
        return;
    }
    if (!made.problems.empty())
        ShowFailure(made.problems);
    if (made.listed && showListing_)
        showListing_();
}

UsagePage& PlugUsagePage(SystemMenuPage& systemMenu, std::function<void()> showListing)
{
    // The page is created on the first call only; a later call returns the same page and leaves
    // its first showListing in use. Being static, it needs no capture in the lambda.
    static UsagePage* page = new UsagePage(std::move(showListing));
    systemMenu.SetOpener(key::F4, [] {
        page->LoadSaleLengths();
        page->Open();
    });
    return *page;
}

} // namespace quen

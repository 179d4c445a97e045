#include "screens/frame_page.h"

#include "foundation/config_lookups.h"
#include "foundation/lanes.h"
#include "foundation/text_codec.h"
#include "screens/page_scale.h"
#include "screens/qt_text.h"
#include "screens/screen_style.h"

#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QTime>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace quen {
namespace {

// Pages in the order they were shown: when one hides, the one below takes the
// keyboard back (there may be no window manager to do it).
std::vector<FramePage*>& ShownPages()
{
    static std::vector<FramePage*> pages;
    return pages;
}

// Does nothing for a page that is not in the list, so the destructor may call it after hideEvent
// already has.
void Forget(FramePage* page)
{
    auto& pages = ShownPages();
    pages.erase(std::remove(pages.begin(), pages.end(), page), pages.end());
}

constexpr Qt::Alignment kTitleAlignment = Qt::AlignHCenter | Qt::AlignTop;

} // namespace

std::string OwnerTitle() { return GetParameter("text_owner"); }

FramePage::FramePage(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setFixedSize(kWidth, kHeight);
    move(PageOrigin());
    setCursor(Qt::BlankCursor);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colors::kWorkspace);
    setPalette(palette);
    setFont(ScreenFont(24));

    titleA_ = MakeStaticText(this, {207, 8, 602, 35}, colors::kWhite, colors::kBlack, 24, "TITLE A");
    titleB_ = MakeStaticText(this, {207, 42, 602, 33}, colors::kWhite, colors::kBlack, 24, "TITLE B");
    MakeStaticText(this, {8, 8, 193, 34}, colors::kRed, colors::kWhite, 28, "QUENVARITH");
    MakeStaticText(this, {8, 42, 193, 33}, colors::kAmber, colors::kBlack, 25, "OSTREVANELLE");
    clock_ = MakeStaticText(this, {815, 8, 201, 67}, colors::kRed, colors::kWhite, 53, "99:99:99");
    clock_->setWordWrap(false);
    messages_ = MakeStaticText(this, {8, 727, 1008, 33}, colors::kWhite, colors::kBlack, 24, "MESSAGES");
    clockBackground_ = kColorRed;

    clockTimer_ = new QTimer(this);
    // Shorter than a second so that the display lags by little: with ticks at 0, 400, 800 and 1200
    // ms, a second that begins at 1000 shows at 1200. Ticks within the same second find an equal
    // text and paint nothing.
    clockTimer_->setInterval(400);
    connect(clockTimer_, &QTimer::timeout, this, [this] { Tick(); });
}

bool FramePage::SetTitleA(const std::string& text)
{
    // Upper-cased before the comparison because the label holds the upper-cased text; comparing
    // the raw text would repaint a mixed-case title on every call.
    const QString upper = ToQt(UpperCase(text));
    if (titleA_->text() == upper)
        return false;
    titleA_->setText(upper);
    FitStaticText(titleA_, 24, kTitleAlignment); // the club's or the championship's name
    return true;
}

bool FramePage::SetTitleB(const std::string& text)
{
    const QString upper = ToQt(UpperCase(text));
    if (titleB_->text() == upper)
        return false;
    titleB_->setText(upper);
    FitStaticText(titleB_, 24, kTitleAlignment); // may hold a race's name
    return true;
}

void FramePage::SetMessagesAlert(bool alert)
{
    // The flag starts false, which matches the black text the constructor gives the message line.
    if (alert == messagesAlert_)
        return;
    messagesAlert_ = alert;
    PaintStaticText(messages_, colors::kWhite, alert ? colors::kRed : colors::kBlack);
}

bool FramePage::SetMessages(const std::string& text)
{
    const QString upper = ToQt(UpperCase(text));
    if (messages_->text() == upper)
        return false;
    messages_->setText(upper);
    return true;
}

bool FramePage::SetClockText(const std::string& text)
{
    if (clock_->text() == ToQt(UpperCase(text)))
        return false;
    clock_->setText(ToQt(text));
    return true;
}

void FramePage::SetClockColor(std::int32_t color)
{
    std::int32_t background;
    QColor text;
    if (color == kColorRed) {
        background = ColorValue(1);
        text = colors::kWhite;
    } else if (color == kColorGreen) {
        background = ColorValue(3);
        text = colors::kBlack;
    } else if (color == kColorYellow) {
        background = ColorValue(6);
        text = colors::kBlack;
    } else {
        return;
    }
    // Compared as the table resolves them: green is asked for as 0x8000 while
    // its entry holds 65280, and a loop asks for its colour on every pass.
    if (clockColorAsked_ && background == clockBackground_ && text == clockText_)
        return;
    // Stays set for the life of the page: from here on only a different background or text colour
    // paints.
    clockColorAsked_ = true;
    clockBackground_ = background;
    clockText_ = text;
    ++clockPaints_;
    PaintStaticText(clock_, ColorOfValue(background), text);
}

// The hold outlasts hiding and showing, since StartClock checks it. Releasing it on a hidden page
// starts nothing; showEvent does that later.
void FramePage::HoldClock(bool held)
{
    clockHeld_ = held;
    if (held)
        clockTimer_->stop();
    else if (isVisible())
        StartClock();
}

bool FramePage::ClockRunning() const { return clockTimer_->isActive(); }

void FramePage::StartClock()
{
    if (clockHeld_)
        return;
    clockTimer_->start();
    // The first timeout comes only after a full interval; without this call the box would show its
    // old text until then, at first the 99:99:99 from the constructor.
    Tick();
}

void FramePage::Tick() { SetClockText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")).toStdString()); }

void FramePage::ShowPage()
{
    show();
    BringToFront(this);
}

FramePage::~FramePage() { Forget(this); }

// Where the key router comes in. The derived page's KeyDown decides, and its answer tells the
// router whether the focused control still gets the key.
bool FramePage::PreviewKey(const KeyPress& key) { return KeyDown(key); }

bool FramePage::KeyDown(const KeyPress&) { return false; }

void FramePage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Forget(this);
    for (FramePage* below : ShownPages())
        below->Covered();
    ShownPages().push_back(this);
    StartClock();
}

void FramePage::Covered()
{
    // Hidden behind a whole page: its clock waits until it is on top again,
    // and the picture it keeps for the display (3 MiB for a 1024 x 768 page)
    // is given back; the toolkit draws it afresh at its full size when the
    // page shows again.
    clockTimer_->stop();
    if (QBackingStore* store = backingStore(); store && store->size() != QSize(1, 1))
        store->resize(QSize(1, 1));
}

void FramePage::hideEvent(QHideEvent* event)
{
    clockTimer_->stop();
    QWidget::hideEvent(event);
    // Must come before the look at the list's end, or the page would find itself there. While a
    // modal dialog is active no page is brought forward, so the dialog keeps the keyboard.
    Forget(this);
    if (!ShownPages().empty() && !QApplication::activeModalWidget()) {
        FramePage* below = ShownPages().back();
        BringToFront(below);
    }
}

void FramePage::closeEvent(QCloseEvent* event)
{
    // A window manager's close (Alt+F4, the title bar) would end the program
    // without its shutdown: pages leave only through their own keys.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    setWindowOpacity(1.0); // a page faded by an overlay closes opaque
    QWidget::closeEvent(event);
}

bool FramePage::event(QEvent* event)
{
    // Activation restarts a stopped clock on a visible page; a held clock stays stopped, because
    // StartClock returns early.
    if (event->type() == QEvent::WindowActivate && isVisible() && !clockTimer_->isActive())
        StartClock();
    return QWidget::event(event);
}

bool MailboxPage::KeyDown(const KeyPress& key)
{
    // Posting does not use the key up: the false lets the focused control see it as well.
    mailbox_.PostKey(key.key, key.shift);
    return false;
}

} // namespace quen

// Program entry: the application object, the start-up sequence, every screen
// made once and hidden, then the main menu until its ESC runs the shutdown.
#include "announce/live/live_announcer.h"
#include "app/club_adapters.h"
#include "app/club_night.h"
#include "app/exit_signals.h"
#include "app/league_start.h"
#include "app/live_timing_start.h"
#include "app/rebuild_progress.h"
#include "app/records_entry.h"
#include "app/register_names.h"
#include "app/session_adapters.h"
#include "app/session_setups.h"
#include "app/system_pc_clock.h"
#include "console/commands.h"
#include "console/console_startup.h"
#include "foundation/atomic_file.h"
#include "foundation/config_lookups.h"
#include "foundation/event_log.h"
#include "foundation/folder_lock.h"
#include "foundation/password_digest.h"
#include "foundation/program_folder.h"
#include "foundation/startup.h"
#include "foundation/text_codec.h"
#include "gp/gp_session_files.h"
#include "gp/screens/gp_list_screen.h"
#include "gp/screens/gp_screens.h"
#include "gp/screens/gp_session_hold.h"
#include "league/league_publisher.h"
#include "overlays/video_overlay.h"
#include "rental/screens/usage_page.h"
#include "rental/usage_prune.h"
#include "rental/usage_spool.h"
#include "results/printing/print_spooler.h"
#include "results/publishing/night_publisher.h"
#include "results/screens/ftp_login_window.h"
#include "results/screens/printer_page.h"
#include "results/screens/viewer_page.h"
#include "screens/desktop/desktop_machine_actions.h"
#include "screens/key_router.h"
#include "screens/message_box.h"
#include "screens/page_scale.h"
#include "screens/program_screens.h"
#include "seasons/screens/season_screens.h"
#include "sessions/file_problems.h"
#include "sessions/screens/session_overlays.h"
#include "sessions/screens/session_screens.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

namespace {

std::filesystem::path ExecutablePathFolder()
{
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

// Makes the folder when missing and turns it absolute. A folder that cannot
// be examined (a loop of links, a name too long, no search right on a
// parent) is said in plain words.
bool PrepareProgramFolder(std::filesystem::path& folder, std::string* problem)
{
    std::error_code ec;
    if (!quen::CreateFolders(folder, ec)) {
        *problem = folder.string() +
                   ": program folder cannot be used: " + (ec ? ec.message() : std::string("not a folder"));
        return false;
    }
    std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
    if (ec) {
        *problem = folder.string() + ": program folder cannot be used: " + ec.message();
        return false;
    }
    folder = absolute;
    return true;
}

void Usage()
{
    std::fprintf(stderr, "usage: quenvarith [--folder DIR] [--keep-display] [--where] [--version] [--modules]\n");
}

// Loads every module the program loads at a part's first use and says where
// each was found or why not: the check of an installation. 0 when all load.
int ReportModules()
{
    bool all = true;
    for (const quen::ModuleCheck& module :
         {quen::PasswordCryptoModule(), quen::PrintSpoolerModule(), quen::FtpClientModule(), quen::LeagueClientModule(),
          quen::VideoPlayerModule()}) {
        if (module.reason.empty())
            std::printf("%s: %s\n", module.name.c_str(), module.file.string().c_str());
        else
            std::printf("%s: not loaded: %s\n", module.name.c_str(), module.reason.c_str());
        all = all && module.reason.empty();
    }
    return all ? 0 : 1;
}

// Without --folder: the executable's folder, or the user's own when that one
// cannot be written (an installed program); the latter is made here.
bool ChooseFolderOfThisUser(std::filesystem::path& folder, bool make, bool* perUser, std::string* problem)
{
    const quen::ExecutableFolder executable = quen::ExamineExecutableFolder(ExecutablePathFolder());
    const quen::ProgramFolderChoice choice = quen::ChooseProgramFolder(executable, std::getenv("XDG_DATA_HOME"),
                                                                       std::getenv("HOME"));
    if (choice.folder.empty()) {
        *problem = choice.problem;
        return false;
    }
    folder = choice.folder;
    *perUser = choice.perUser;
    if (!choice.perUser || !make)
        return true;
    std::filesystem::path sounds = quen::InstalledDataFolder(executable.folder);
    return quen::PreparePerUserFolder(folder, sounds.empty() ? executable.folder : sounds, problem);
}

} // namespace

int main(int argc, char** argv)
{
    // The display guard is this same program started by itself; no toolkit.
    if (argc == 3 && std::strcmp(argv[1], "--display-guard") == 0)
        return quen::RunDisplayGuard(std::atoi(argv[2]));

    std::filesystem::path folder;
    bool folderGiven = false;
    bool keepDisplay = false;
    bool where = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--version") {
            std::printf("quenvarith %s\n", quen::kVersionText);
            return 0;
        } else if (arg == "--modules") {
            return ReportModules();
        } else if (arg == "--folder" && i + 1 < argc) {
            folder = argv[++i];
            folderGiven = true;
        } else if (arg == "--keep-display") {
            keepDisplay = true;
        } else if (arg == "--where") {
            where = true;
        } else {
            Usage();
            return 2;
        }
    }
    std::string problem;
    bool perUser = false;
    if (!folderGiven && !ChooseFolderOfThisUser(folder, !where, &perUser, &problem)) {
        std::fprintf(stderr, "quenvarith: %s\n", problem.c_str());
        return 1;
    }
    if (where) {
        // Said, not made: a look before the first start changes nothing.
        std::error_code ec;
        std::printf("%s\n", std::filesystem::absolute(folder, ec).string().c_str());
        return 0;
    }
    if (!PrepareProgramFolder(folder, &problem)) {
        std::fprintf(stderr, "quenvarith: %s\n", problem.c_str());
        return 1;
    }

    // The few patterns the program matches (the live server's routes, the
    // message line's hints) are short: matched without the compiler of the
    // pattern library, whose code would stay resident (a third of a MiB).
    // An explicit choice in the environment still wins.
    if (qEnvironmentVariableIsEmpty("QT_ENABLE_REGEXP_JIT"))
        qputenv("QT_ENABLE_REGEXP_JIT", "0");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("quenvarith"));
    QApplication::setOverrideCursor(Qt::BlankCursor);
    quen::InstallKeyRouter(app);

    // Held to the end of the process; nothing in the folder is touched before.
    quen::FolderLock folderLock;
    switch (folderLock.Acquire(folder, &problem)) {
    case quen::FolderLock::State::Held: break;
    case quen::FolderLock::State::Busy:
        std::fprintf(stderr, "quenvarith: %s\n", problem.c_str());
        quen::ShowMessageBox("\r" + problem + " [ENTER]");
        return 1;
    case quen::FolderLock::State::Failed: std::fprintf(stderr, "quenvarith: %s\n", problem.c_str()); return 1;
    }
    // Installed before start-up so that no signal is lost; handled once the
    // main loop runs, when everything below exists.
    std::function<void()> onSignal;
    quen::OnTerminationSignal([&](int) {
        if (onSignal)
            onSignal();
    });

    quen::DesktopMachineActions machine(!keepDisplay && quen::RunningOnX11());
    quen::StartupModules modules;
    modules.loadSounds = [&folder, perUser] {
        // Among the modules' own lines, before the sounds it holds are read.
        quen::LogEvent("program folder " + quen::Utf8ToCp1252(folder.string()) +
                       (perUser ? " (the user's own: the executable's folder cannot be written)" : ""));
        quen::ProgramAnnouncer().LoadSounds(folder);
    };
    modules.initVoice = [] { quen::ProgramAnnouncer().InitVoice(); };
    modules.prepareUsageFile = [] { quen::PrepareUsageFileAtStartup(); };
    modules.openConsole = [] { quen::OpenConsoleAtStartup(); };
    std::string error;
    if (!quen::RunStartup(folder, machine, modules, &error)) {
        std::fprintf(stderr, "quenvarith: start-up failed: %s\n", error.c_str());
        machine.RestoreDisplay();
        return 1;
    }

    // The display mode has been tried: pages fill whatever size it has.
    quen::ScalePagesToScreen(QSize(machine.ScreenWidth(), machine.ScreenHeight()));

    // club.db: checked and opened once the folder is ours, closed (its copy
    // made) by the shutdown before anything else goes.
    std::unique_ptr<quen::RebuildProgress> rebuild = std::make_unique<quen::RebuildProgress>();
    quen::ClubNight club(folder, [&rebuild](int done, int total) { rebuild->Show(done, total); });
    rebuild.reset();
    bool shutDown = false;
    quen::MenuServices services;
    std::string consoleTrouble;
    services.consolePing = [&consoleTrouble] { return quen::ConsoleReady(&consoleTrouble); };
    services.consoleTrouble = [&consoleTrouble] { return consoleTrouble; };
    services.shutdown = [&] {
        if (shutDown)
            return;
        shutDown = true;
        club.Close();
        // Usage a full disk kept: one more try before the program goes.
        if (quen::ProgramUsageSpool().Kept() > 0 && quen::ProgramUsageSpool().WriteKept(nullptr))
            quen::LogEvent("usage record : the kept records are written");
        QApplication::closeAllWindows();
        quen::RunShutdown(machine);
        QApplication::quit();
    };
    services.showListing = quen::ShowListingOnPrinterPage;
    quen::ProgramScreens& screens = quen::CreateProgramScreens(services, quen::ProgramAnnouncer(),
                                                               quen::ProgramAnnouncer());
    // Every later screen hands its listings and reports to these two.
    quen::ThePrinterPage();
    quen::TheViewerPage();
    quen::TheFtpLogin();
    onSignal = services.shutdown;
    quen::PlugUsagePage(*screens.systemMenu, quen::ShowListingOnPrinterPage);
    quen::PlugRecordsEntry(*screens.systemMenu, club);
    // A setting, a lane or the password that did not reach the disk would be
    // back to its old value at the next start: the operator is told at once.
    quen::TellConfigurationSaveFailures();

    // The session screens and their overlays behind the main menu's F1, F2, F3.
    quen::OverlayWindowsPtr overlayWindows = quen::MakeOverlayWindows();
    // Usage records, reports and results a session could not write are told
    // on its message line and in a box at its end.
    quen::FileProblems fileProblems;
    quen::UsageFileRecorder usageRecorder(&fileProblems);
    quen::ResultsModuleSink resultsSink(&fileProblems);
    quen::SystemPcClock pcClock;
    // Every lap into the lap log; the live state to the spectators' page.
    // A lap log the disk refuses is told on the session's message line.
    quen::LapLogFeed lapLog(&fileProblems);
    // Each session's report, with its lap chart from the lap log.
    quen::SessionReportWriter reports(&fileProblems);
    reports.ChartsWith(lapLog.Charts());
    // With ftp_publish_after_session on, each saved report and chart goes to
    // the club's FTP server after its session, on a thread of its own; what
    // fails is logged and said on the main menu.
    quen::NightPublisher night([&app, &screens](const std::string& file, const std::string& error) {
        QMetaObject::invokeMethod(
            &app,
            [&screens, file, error] {
                screens.mainMenu->SetMessages("[ESC] " + quen::LanguageText("word_close") + "   " +
                                              quen::UpperCase(quen::LanguageText("frase_night_not_published")) + ": " +
                                              file + ": " + error);
            },
            Qt::QueuedConnection);
    });
    reports.PublishWith([&night](const std::filesystem::path& file) {
        if (quen::FlagOn("ftp_publish_after_session"))
            night.Publish(quen::NightPublicationOf(file));
    });
    quen::LiveTimingServer liveTiming;
    quen::OfferLeaguePage(liveTiming, folder);
    const std::string liveNotice = quen::StartLiveTiming(liveTiming);
    // Every session, its laps and its result into club.db (after the lap log,
    // whose file it names), the records told as they fall.
    quen::ClubFeed clubFeed(club.Writer(), club.Book(), quen::ProgramAnnouncer(), &fileProblems,
                            [&lapLog] { return lapLog.File(); });
    const quen::RegisterNames registerNames(club.Drivers());
    // The league night: the same laps, results and live state to the league's
    // broker; the link's news on the main menu's message line.
    quen::LeaguePublisher league;
    const std::string leagueNotice = quen::StartLeague(league, folder);
    clubFeed.AlsoTellResult([&league](const std::vector<quen::club::ResultRow>& rows, quen::SessionTime duration) {
        quen::LeagueResult result{duration, {}};
        for (const quen::club::ResultRow& row : rows)
            result.rows.push_back({row.lane, row.driver, row.laps, row.best, row.mean});
        league.Result(std::move(result));
    });
    quen::LapFeedFanOut lapFeeds({&lapLog, &liveTiming, &clubFeed, &league});
    quen::LiveFeedFanOut liveFeeds({&liveTiming, &league});
    // The record of every session's end, in this order: a championship's
    // session that ran to its end into its GP file, its result tables
    // recomputed from that file, the report, the club database and league.
    quen::gp::GpSessionRecords gpRecords;
    quen::GpResultTables gpTables(resultsSink);
    quen::SessionRecordFanOut sessionEnd({&gpRecords, &gpTables, &reports, &clubFeed});
    quen::SessionScreens sessions({quen::ProgramAnnouncer(),
                                   usageRecorder,
                                   resultsSink,
                                   sessionEnd,
                                   pcClock,
                                   quen::ProcessConsole(),
                                   {},
                                   &lapFeeds,
                                   &liveFeeds,
                                   &fileProblems,
                                   &clubFeed,
                                   &registerNames},
                                  *overlayWindows);
    std::string startNotice = liveNotice;
    if (!leagueNotice.empty())
        startNotice += (startNotice.empty() ? "" : "   ") + leagueNotice;
    if (!club.Notice().empty())
        startNotice += (startNotice.empty() ? "" : "   ") + club.Notice();
    if (!startNotice.empty())
        screens.mainMenu->SetMessages("[ESC] " + quen::LanguageText("word_close") + "   " + startNotice);
    quen::PlugSessionEntries(
        *screens.mainMenu, sessions,
        {quen::ConfiguredQualifyingSetup, quen::ConfiguredRaceSetup, quen::ConfiguredPracticeSetup});
    // The championship screens behind the main menu's F4.
    quen::GpScreenServices gpServices{quen::ProgramAnnouncer(),
                                      quen::ShowListingOnPrinterPage,
                                      [](const std::filesystem::path& report, const std::string& gpName) {
                                          quen::ShowReportInViewer(report, gpName);
                                      },
                                      services.consolePing,
                                      {},
                                      {},
                                      &registerNames};
    gpServices.holdQualifyingRun = [&sessions](const std::filesystem::path& gpFile, const std::string& gpName,
                                               const quen::gp::QualifyingRun& run) {
        return quen::HoldQualifyingRun(sessions, gpFile, gpName, run, quen::ConfiguredQualifyingSetup());
    };
    gpServices.holdRaceSession = [&sessions](const quen::RaceTitle& race) {
        return quen::HoldRaceSession(sessions, race, quen::ConfiguredRaceSetup());
    };
    quen::GpScreens gpScreens(folder, std::move(gpServices));
    sessions.SetResultsWindows(gpScreens.SessionResults());
    quen::PlugGpEntry(*screens.mainMenu, gpScreens);
    // The seasons behind the GP list's F5.
    quen::SeasonScreens seasonScreens(
        folder, {quen::ShowListingOnPrinterPage, [](const std::filesystem::path& report, const std::string& name) {
                     quen::ShowReportInViewer(report, name);
                 }});
    gpScreens.List().SetSeasonsEntry([&seasonScreens] { seasonScreens.Open(); });
    // A signal during a session ends its loop first (its lanes cut).
    onSignal = [&] { sessions.StopThen(services.shutdown); };

    QTimer leagueNews;
    QObject::connect(&leagueNews, &QTimer::timeout, [&] {
        std::string news;
        while (league.TakeNotice(&news))
            screens.mainMenu->SetMessages("[ESC] " + quen::LanguageText("word_close") + "   " + news);
    });
    leagueNews.start(500);

    screens.mainMenu->ShowPage();
    const int result = app.exec();
    leagueNews.stop();
    league.Stop();
    club.Close();
    machine.RestoreDisplay();
    return result;
}

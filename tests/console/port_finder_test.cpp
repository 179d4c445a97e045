/*
 * Checks which serial ports are offered to the operator, how they are named and what a user
 * without access is told. Each test builds small dev and sys trees in a temporary folder, with
 * links leading to the fixture's real pseudo-terminal, and passes them as roots to the search. The
 * names found can therefore be opened for real, while the machine's own ports stay out of the
 * result. The last test works on the terminal itself and needs root.
 */
#include "console/port_finder.h"

#include "console/serial_transport.h"
#include "foundation/atomic_file.h"
#include "foundation/message_texts.h"
#include "tests/console/pty_console_fixture.h"

#include <filesystem>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quen {
namespace {

namespace fs = std::filesystem;

// A scratch /dev and /sys around the simulated console's pseudo-terminal.
class PortFinder : public test::PtyConsoleFixture {
protected:
    void SetUp() override
    {
        test::PtyConsoleFixture::SetUp();
        // A writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/quen-ports-XXXXXX";
        scratch_ = ::mkdtemp(pattern);
        roots_.dev = scratch_ / "dev";
        roots_.sys = scratch_ / "sys";
        fs::create_directories(roots_.dev);
    }
    void TearDown() override
    {
        // Removes the links themselves, not the terminal they lead to.
        fs::remove_all(scratch_);
        test::PtyConsoleFixture::TearDown();
    }
    // dev/<name> leading to the console's terminal.
    fs::path Terminal(const fs::path& name)
    {
        // Names such as serial/by-id/... need their folders made first.
        fs::create_directories((roots_.dev / name).parent_path());
        fs::create_symlink(Path(), roots_.dev / name);
        return roots_.dev / name;
    }
    // What the kernel's tty class says of a ttyS node: its bus.
    void UartOn(const std::string& name, const std::string& bus)
    {
        const fs::path device = roots_.sys / "class/tty" / name / "device";
        fs::create_directories(device);
        fs::create_directories(roots_.sys / "bus" / bus);
        // The bus is told by the last part of the link's target, as in sysfs.
        fs::create_symlink(roots_.sys / "bus" / bus, device / "subsystem");
    }
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (const FoundSerialPort& port : FindSerialPorts(roots_))
            names.push_back(fs::path(port.name).lexically_relative(roots_.dev).string());
        // Relative to the scratch dev, so expected names do not depend on the random folder.
        return names;
    }

    fs::path scratch_;
    DeviceRoots roots_;
};

TEST_F(PortFinder, StableByIdNamesComeFirstAndLeadToTheirTerminal)
{
    const fs::path byId = Terminal("serial/by-id/usb-Quen_Lap_Console_0001-if00-port0");
    // A dangling link: ttyUSB9 is never created, as after unplugging.
    fs::create_symlink(roots_.dev / "ttyUSB9", roots_.dev / "serial/by-id/usb-Gone_Console-if00-port0");
    // The same terminal under its plain name, which must not appear a second time.
    Terminal("ttyUSB0");

    const std::vector<FoundSerialPort> ports = FindSerialPorts(roots_);
    ASSERT_EQ(ports.size(), 1u) << "the unplugged device's link and the plain name are not offered";
    EXPECT_EQ(ports[0].name, byId.string());
    EXPECT_EQ(ports[0].device, fs::canonical(Path()).string());

    // The name picked is one the serial link opens, and the console answers on it.
    SerialTransport port;
    std::string error;
    ASSERT_TRUE(port.Open(ports[0].name, 115200, &error)) << error;
    EXPECT_TRUE(SerialPortPresent(ports[0].name, roots_));
}

TEST_F(PortFinder, WithoutByIdNamesTheTerminalsThatAreThere)
{
    Terminal("ttyUSB0");
    Terminal("ttyACM0");
    Terminal("ttyS0");
    UartOn("ttyS0", "platform"); // a legacy placeholder: no UART answered
    Terminal("ttyS1");
    UartOn("ttyS1", "pnp");
    // Leads to a real terminal, yet its name is not one the search offers.
    Terminal("console-tty");
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(roots_.dev / "ttyUSB5", "", &error)) << "a plain file, no terminal";

    // The expected order is by name, not the order of creation above.
    EXPECT_EQ(Names(), (std::vector<std::string>{"ttyACM0", "ttyS1", "ttyUSB0"}));

    struct Case {
        const char* port;
        bool present;
    };
    // COM names count from 1 and ttyS nodes from 0: COM2 is ttyS1, which is there, and COM1 is
    // ttyS0, ruled out by its platform bus. ttyUSB7 does not exist, and ttyUSB5 exists but is no
    // terminal.
    for (const Case& c : {Case{"ttyUSB0", true}, Case{"COM2", true}, Case{"COM1", false}, Case{"ttyUSB7", false},
                          Case{"ttyUSB5", false}}) {
        SCOPED_TRACE(c.port);
        EXPECT_EQ(SerialPortPresent(c.port, roots_), c.present);
    }
}

TEST_F(PortFinder, TheConsolesFoundAreNamedInOneLine)
{
    Terminal("serial/by-id/usb-Quen_Lap_Console_0001-if00-port0");
    const std::vector<ConsoleChoice> choices = FindConsoleChoices(false, 0x1234, 0x1020, roots_);
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_FALSE(choices[0].usb);
    EXPECT_EQ(FoundConsolesText(choices), MessageText("frase_ports_found") + ": " +
                                              (roots_.dev / "serial/by-id").string() +
                                              "/usb-Quen_Lap_Console_0001-if00-port0");
    EXPECT_EQ(FoundConsolesText({}), MessageText("frase_no_port_found"));
}

// A user who may not open the port is told the group that owns it.
TEST_F(PortFinder, AUserOutsideThePortsGroupIsToldWhichToJoin)
{
    const group* dialout = ::getgrnam("dialout");
    if (::geteuid() != 0 || !dialout)
        GTEST_SKIP() << "needs root to give the terminal to the group dialout and drop to another user";
    // Owner root, group dialout and mode 0660 leave the group as the only way in for another user.
    ASSERT_EQ(::chown(Path().c_str(), 0, dialout->gr_gid), 0);
    ASSERT_EQ(::chmod(Path().c_str(), 0660), 0);
    EXPECT_EQ(GroupToJoin(Path()), "dialout");
    EXPECT_EQ(GroupToJoin(roots_.dev), "") << "a folder of this process's own group";

    // The child's error text comes back through this pipe, since its memory is separate from the
    // parent's.
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    // The child leaves through _exit on every path, so it never runs the fixture's TearDown or the
    // rest of the test program.
    if (child == 0) {
        // Another user, in no group of the port's.
        const gid_t none = 65534;
        // The user id is dropped last, because without root the group calls would be refused. Exit
        // code 2 means the drop failed, 1 that the port opened, 0 that it was refused.
        if (::setgroups(1, &none) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        SerialTransport port;
        std::string error;
        const bool opened = port.Open(Path(), 115200, &error);
        ::write(pipeEnds[1], error.data(), error.size());
        ::_exit(opened ? 1 : 0);
    }
    ::close(pipeEnds[1]);
    std::string error;
    char buffer[512];
    // Reads until the end of the pipe, which comes only because the parent has closed its own
    // write end; otherwise this loop would wait forever.
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        error.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other user opened the port";
    // The message must name both the group and the command that joins it.
    EXPECT_NE(error.find(MessageWith("frase_port_join_group", "dialout")), std::string::npos) << error;
    EXPECT_NE(error.find("sudo usermod -aG dialout $USER"), std::string::npos) << error;
}

} // namespace
} // namespace quen

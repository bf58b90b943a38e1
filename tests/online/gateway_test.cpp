// Gateway.dat: the byte pairs, reading it into the server link, and the
// tool that writes and shows it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "kit/program_error.h"
#include "online/gateway_file.h"
#include "shell/tform2.h"

namespace quorvine {
namespace {

// Each int is cast to char, so values from 128 to 255 go in as single raw bytes; 200 becomes one
// byte, not a two-byte UTF-8 character.
std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (const int v : values) bytes.push_back(static_cast<char>(v));
  return bytes;
}

// Each pair of bytes decodes to one character, their sum mod 256; a sum of 23 ends a line, and
// empty input is one empty line.
TEST(GatewayFile, PairsDecode) {
  struct TCase {
    std::string Bytes;
    std::vector<std::string> Lines;
  };
  // Example, the last case: 255 + ('a' + 1) = 255 + 98 = 353, and 353 mod 256 = 97, which is 'a'.
  const std::vector<TCase> cases = {
      {"", {""}},
      {Bytes({200, 100}), {","}},                                // 300 mod 256 = 44
      {Bytes({20, 3, 10, 13}), {"", "", ""}},                    // 23 twice: an empty line between
      {Bytes({'h', 0, 0, 'i', 23, 0, 'd', 0, 1}), {"hi", "d"}},  // a lone last byte makes no pair
      {Bytes({255, 'a' + 1}), {"a"}},
  };
  for (const TCase& c : cases) EXPECT_EQ(DecodeGateway(c.Bytes), c.Lines);
  const std::vector<std::string> lines = {"db.example", "", "user", "p@ss \"'\\ Ř"};
  const std::string encoded = EncodeGateway(lines);
  // Each character becomes two bytes: 10 for the host, 0, 4, and 11 for the password ("p@ss" 4,
  // the space, quote, apostrophe, backslash and space 5, Ř 2), plus three line ends between four
  // lines and none after the last.
  EXPECT_EQ(encoded.size(), 2u * (10 + 4 + 11 + 3));  // Ř is two bytes; three line ends
  EXPECT_EQ(DecodeGateway(encoded), lines);
  // A second encoding of the same lines gives other bytes, so the tests compare decoded lines and
  // never raw file contents.
  EXPECT_NE(EncodeGateway(lines), encoded);  // random first bytes
  // Byte 0x17 (23) would end the line early, so a line holding it cannot be encoded and is
  // refused.
  EXPECT_THROW(EncodeGateway({"a\x17"
                              "b"}),
               std::invalid_argument);
}

// Runs the tool at the path named by QUORVINE_GATEWAY_TOOL, feeding it standard input and keeping
// what it printed; Dir is a fresh temporary directory for each test.
class GatewayTool : public ::testing::Test {
 protected:
  int Run(const QStringList& arguments, const QByteArray& input = {}) {
    QProcess process;
    process.start(QStringLiteral(QUORVINE_GATEWAY_TOOL), arguments);
    process.write(input);
    // Closing standard input lets the tool see the end of its input after the password line
    // instead of waiting for more.
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(10000)) << "the tool did not end within 10 s";
    // Out and Err are overwritten on every Run, so each check reads only the last run's output.
    Out = process.readAllStandardOutput();
    Err = process.readAllStandardError();
    return process.exitCode();
  }
  QString File(const QString& name) const { return Dir.filePath(name); }
  QTemporaryDir Dir;
  QByteArray Out, Err;
};

TEST_F(GatewayTool, WritesAPrivateFileTheLinkReads) {
  const QString file = File(QStringLiteral("Gateway.dat"));
  // The password comes through standard input, never as an argument; passing --password is one of
  // the cases refused with exit code 2.
  ASSERT_EQ(Run({"write", file, "--host", "127.0.0.1", "--database", "quorvine", "--user", "game"}, "se cr\"et\n"), 0)
      << Err.toStdString();
  struct stat info {};
  ASSERT_EQ(::stat(file.toLocal8Bit().constData(), &info), 0);
  // Only the owner's read and write bits may be set, since the file holds the account's password.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(Run({"show", file}), 0);
  // The show command prints the decoded lines in stored order: host, database, user, password.
  EXPECT_EQ(Out, QByteArray("127.0.0.1\nquorvine\ngame\nse cr\"et\n"));
  TForm2 link;
  EXPECT_NO_THROW(link.ReadGateway(file));
}

TEST_F(GatewayTool, FurtherHostsFollowThePasswordFromLineFive) {
  const QString file = File(QStringLiteral("Gateway.dat"));
  ASSERT_EQ(Run({"write", file, "--host", "node1", "--database", "quorvine", "--user", "game", "--host", "node2:3307",
                 "--host", "[::1]:3308"},
                "pw\n"),
            0)
      << Err.toStdString();
  ASSERT_EQ(Run({"show", file}), 0);
  // Hosts after the first are stored from line five on, after the password, so the first four
  // lines keep their meaning for a reader that knows only four.
  EXPECT_EQ(Out, QByteArray("node1\nquorvine\ngame\npw\nnode2:3307\n[::1]:3308\n"));
  // A reader of four lines finds the first host and the account unchanged.
  QFile stored(file);
  ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
  const auto lines = DecodeGateway(stored.readAll().toStdString());
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
            (std::vector<std::string>{"node1", "quorvine", "game", "pw"}));
  TForm2 link;
  EXPECT_NO_THROW(link.ReadGateway(file));
}

// The encryption's line: written last by the tool, shown, and read by the
// link wherever it stands from line 5 on; a file of authorities named
// relatively lies beside Gateway.dat.
TEST_F(GatewayTool, TheTlsAndTimeoutLinesRoundTripThroughTheToolAndTheLink) {
  const QString file = File(QStringLiteral("Gateway.dat"));
  const QString absolute = File(QStringLiteral("certs/club-ca.pem"));
  // A bare name is resolved against the directory of Gateway.dat; "system" and an absolute path
  // are read back unchanged.
  const struct {
    QString Ca;
    std::string Read;
  } cases[] = {
      {QStringLiteral("system"), "system"},
      {QStringLiteral("club-ca.pem"), File(QStringLiteral("club-ca.pem")).toStdString()},
      {absolute, absolute.toStdString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Ca.toStdString());
    // --tls-ca is given between the hosts, yet the tool writes it after all of them.
    ASSERT_EQ(Run({"write", file, "--host", "node1", "--tls-ca", c.Ca, "--database", "quorvine", "--user", "game",
                   "--host", "node2:3307"},
                  "pw\n"),
              0)
        << Err.toStdString();
    ASSERT_EQ(Run({"show", file}), 0);
    EXPECT_EQ(Out, "node1\nquorvine\ngame\npw\nnode2:3307\ntls=" + c.Ca.toUtf8() + "\n");
    TForm2 link;
    link.ReadGateway(file);
    EXPECT_EQ(link.ConnectParams().Host, "node1");
    EXPECT_EQ(link.ConnectParams().Password, "pw");
    EXPECT_EQ(link.ConnectParams().MoreHosts, std::vector<std::string>{"node2:3307"});
    EXPECT_EQ(link.ConnectParams().TlsCa, c.Read);
  }
  // Written by hand: the line may stand before further hosts; without it
  // there is no encryption.
  const auto read = [&](const std::vector<std::string>& lines) {
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(QByteArray::fromStdString(EncodeGateway(lines)));
    out.close();
    TForm2 link;
    link.ReadGateway(file);
    return link.ConnectParams();
  };
  // The empty line after the TLS line is not taken as a host; only "h2" is.
  TConnectParams params = read({"h", "d", "u", "p", "tls=system", "", "h2"});
  EXPECT_EQ(params.TlsCa, "system");
  EXPECT_EQ(params.MoreHosts, std::vector<std::string>{"h2"});
  params = read({"h", "d", "u", "p", "h2"});
  EXPECT_EQ(params.TlsCa, "");
  EXPECT_EQ(params.MoreHosts, std::vector<std::string>{"h2"});
  EXPECT_EQ(params.ReadTimeoutSeconds, DefaultReadTimeoutSeconds);
  // The read timeout: a number of seconds from 1 to 3600, else the link's
  // own; never a host.
  params = read({"h", "d", "u", "p", "timeout=5", "h2"});
  EXPECT_EQ(params.ReadTimeoutSeconds, 5u);
  EXPECT_EQ(params.MoreHosts, std::vector<std::string>{"h2"});
  EXPECT_EQ(read({"h", "d", "u", "p", "timeout=3600"}).ReadTimeoutSeconds, 3600u);
  // Each of these is refused as a timeout, and none of them ends up among the further hosts.
  for (const char* bad :
       {"timeout=0", "timeout=", "timeout=x", "timeout=3601", "timeout=-5", "timeout=99999", "timeout= 5"}) {
    params = read({"h", "d", "u", "p", bad});
    EXPECT_EQ(params.ReadTimeoutSeconds, DefaultReadTimeoutSeconds) << bad;
    EXPECT_TRUE(params.MoreHosts.empty()) << bad;
  }
  // The tool writes it after the hosts.
  ASSERT_EQ(
      Run({"write", file, "--host", "h", "--database", "d", "--user", "u", "--timeout", "45", "--host", "h2"}, "pw\n"),
      0)
      << Err.toStdString();
  ASSERT_EQ(Run({"show", file}), 0);
  EXPECT_EQ(Out, "h\nd\nu\npw\nh2\ntimeout=45\n");
}

TEST(GatewayHosts, HostAndPortSplit) {
  struct TCase {
    std::string Entry, Host;
    unsigned Port;
  };
  // Brackets are removed only when a valid port follows or they enclose the whole entry; a bare
  // "::1" is not split at its colons, and an empty, too large or non-numeric port leaves the entry
  // whole.
  const std::vector<TCase> cases = {
      {"db.example", "db.example", 0},
      {"127.0.0.1:3307", "127.0.0.1", 3307},
      {"[::1]:3308", "::1", 3308},
      {"[fe80::1]", "fe80::1", 0},
      {"::1", "::1", 0},
      {"host:", "host:", 0},
      {"host:99999", "host:99999", 0},
      {"host:33a", "host:33a", 0},
      {"[::1", "[::1", 0},
      {"", "", 0},
  };
  for (const TCase& c : cases) {
    std::string host;
    // The port starts at 1 so that every case proves SplitHostPort writes 0 when it finds no valid
    // port.
    unsigned port = 1;
    SplitHostPort(c.Entry, host, port);
    EXPECT_EQ(host, c.Host) << c.Entry;
    EXPECT_EQ(port, c.Port) << c.Entry;
  }
}

TEST_F(GatewayTool, BadInputGivesOneLineAndExitCode2) {
  const QString file = File(QStringLiteral("g"));
  const std::vector<QStringList> cases = {
      {},
      {"write", file, "--host", "h", "--database", "d"},
      {"write", file, "--database", "d", "--user", "u"},
      {"write", file, "--host", "", "--database", "d", "--user", "u"},
      {"write", file, "--host", "h", "--database", "d", "--user", "u", "--password", "p"},
      {"write", file, "--host", "h", "--database", "d", "--user", "u", "--tls-ca", ""},
      {"write", file, "--host", "h", "--database", "d", "--user", "u", "--tls-ca"},
      {"write", file, "--host", "h", "--host", "tls=x", "--database", "d", "--user", "u"},
      {"write", file, "--host", "h", "--host", "timeout=5", "--database", "d", "--user", "u"},
      {"write", file, "--host", "h", "--database", "d", "--user", "u", "--timeout", "0"},
      {"write", file, "--host", "h", "--database", "d", "--user", "u", "--timeout", "3601"},
      {"write", file, "--host", "h", "--database", "d", "--user", "u", "--timeout", "x"},
      {"show", File(QStringLiteral("missing"))},
      {"frob", file},
  };
  for (const QStringList& arguments : cases) {
    SCOPED_TRACE(arguments.join(u' ').toStdString());
    // Every case feeds "pw\n", so a refusal comes from the arguments themselves and not from a
    // missing password.
    EXPECT_EQ(Run(arguments, "pw\n"), 2);
    EXPECT_EQ(Err.count('\n'), 1);
  }
  // With empty standard input there is no password, and the tool exits with code 2.
  EXPECT_EQ(Run({"write", file, "--host", "h", "--database", "d", "--user", "u"}), 2);  // no password
  // The host would hold the line-end byte 0x17, which cannot be stored.
  EXPECT_EQ(Run({"write", file, "--host", "h\x17", "--database", "d", "--user", "u"}, "pw\n"), 2);
}

TEST(GatewayRead, MissingOrShortFilesFail) {
  QTemporaryDir dir;
  TForm2 link;
  EXPECT_THROW(link.ReadGateway(dir.filePath(QStringLiteral("none"))), TProgramError);
  QFile file(dir.filePath(QStringLiteral("short")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray::fromStdString(EncodeGateway({"h", "d", "u"})));
  file.close();
  // A file of three lines lacks the password line, so four lines are the least ReadGateway
  // accepts.
  EXPECT_THROW(link.ReadGateway(file.fileName()), TProgramError);
}

// The peak of the process's resident memory, in kB (VmHWM).
long long PeakMemoryKb() {
  QFile status(QStringLiteral("/proc/self/status"));
  // -1 is returned when the file cannot be opened, or when no VmHWM line is found.
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    // For a line like "VmHWM:   5120 kB", the text after the 6-character prefix is trimmed and
    // split on spaces, and the first field, 5120, is the value.
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
  }
  return -1;
}

TEST(GatewayRead, AHugeFileIsReadOnlyAsFarAsTheSettingsGo) {
  QTemporaryDir dir;
  QFile file(dir.filePath(QStringLiteral("Gateway.dat")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray::fromStdString(EncodeGateway({"h", "d", "u", "p", ""})));
  // 256 MB more, as a sparse file: nothing of it is on the disk.
  ASSERT_TRUE(file.resize(256LL << 20));
  file.close();
  const long long before = PeakMemoryKb();
  TForm2 link;
  EXPECT_NO_THROW(link.ReadGateway(file.fileName()));
  // Under 16 MiB of growth in the peak shows that the reader stopped after the settings rather
  // than loading all 256 MB.
  EXPECT_LT(PeakMemoryKb() - before, 16 * 1024);
}

}  // namespace
}  // namespace quorvine

// The local content server's command-line tool: serve a database, administer provider accounts, move
// content in and out as JSON.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <quillmere/content_server.h>
#include <set>
#include <stdexcept>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

using quillmere::content::ContentServer;
using quillmere::content::ServerSettings;
using quillmere::content::StoreAccess;

// Printed in full for help and after every UsageError, whichever command was named.
constexpr const char* usageText = R"(Usage:
  quillmere_content_server serve --data FILE [--host HOST] [--port PORT] [--project ID]
                                 [--tls-cert FILE --tls-key FILE] [--insecure-lan] [--token-lifetime SECONDS]
      Serves the database until interrupted (HOST defaults to 127.0.0.1, PORT 0 picks a free port).
      With a PEM certificate and key it speaks HTTPS. Without them it serves only a loopback address,
      unless --insecure-lan accepts that passwords and tokens cross the network in clear.
      ID tokens last SECONDS, 3600 by default.
  quillmere_content_server add-provider --data FILE --email EMAIL --name NAME
      Creates a provider account and its user record; the password is read from standard input.
  quillmere_content_server set-password --data FILE --email EMAIL
      Sets a provider's password (read from standard input) and signs the provider out everywhere.
  quillmere_content_server disable-provider --data FILE --email EMAIL
  quillmere_content_server enable-provider --data FILE --email EMAIL
  quillmere_content_server import --data FILE JSON_FILE
      Imports content; documents with the same id are replaced.
  quillmere_content_server export --data FILE
      Writes all content as JSON to standard output.
  quillmere_content_server outbox --data FILE
      Lists the password-reset requests that would have been mailed.
  quillmere_content_server count-providers --data FILE
      Writes the number of provider accounts (0: nobody can sign in yet).

  quillmere_content_server help [COMMAND]    or    quillmere_content_server COMMAND --help
      Shows this text.
  quillmere_content_server --version
      Shows the product version.

On a terminal the password is asked for twice without echo; otherwise it is the first line of standard
input. It must have at least 6 characters. Each option is given once.
)";

// Only main tells this apart from other failures: it answers it with the usage text and exit
// status 2 instead of 1.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How parseCommandLine checks one command: required names must be present and non-empty, optional
// ones may appear, flags take no value, and positionalCount is the exact number of bare arguments.
struct CommandSpec {
    std::set<std::string> required;
    std::set<std::string> optional;
    // Options that take no value.
    std::set<std::string> flags;
    std::size_t positionalCount = 0;
    // Decides whether the database must already exist, and whether run cleans up a store that the
    // command created before it failed.
    StoreAccess access = StoreAccess::ExistingOnly;
};

// Built once, on first use. parseCommandLine, CommandLine::spec and the help check all look
// commands up here, so a command missing from this table is unknown everywhere.
const std::map<std::string, CommandSpec>& commands() {
    static const std::map<std::string, CommandSpec> specs{
        {"serve",
         {{"data"},
          {"host", "port", "project", "tls-cert", "tls-key", "token-lifetime"},
          {"insecure-lan"},
          0,
          StoreAccess::CreateIfMissing}},
        {"add-provider", {{"data", "email", "name"}, {}, {}, 0, StoreAccess::CreateIfMissing}},
        {"set-password", {{"data", "email"}, {}, {}, 0, StoreAccess::ExistingOnly}},
        {"disable-provider", {{"data", "email"}, {}, {}, 0, StoreAccess::ExistingOnly}},
        {"enable-provider", {{"data", "email"}, {}, {}, 0, StoreAccess::ExistingOnly}},
        {"import", {{"data"}, {}, {}, 1, StoreAccess::CreateIfMissing}},
        // Only reads, so a store the user may not write can be exported.
        {"export", {{"data"}, {}, {}, 0, StoreAccess::ReadOnly}},
        {"outbox", {{"data"}, {}, {}, 0, StoreAccess::ReadOnly}},
        {"count-providers", {{"data"}, {}, {}, 0, StoreAccess::ReadOnly}},
    };
    return specs;
}

struct CommandLine {
    std::string command;
    std::map<std::string, std::string> options;
    std::vector<std::string> positional;
    // The usage text or the version was asked for instead.
    bool wantsHelp = false;
    bool wantsVersion = false;

    // Uses at, so asking for an option that was not given throws std::out_of_range; callers check
    // options.contains first for anything not required.
    const std::string& option(const std::string& name) const { return options.at(name); }
    // For help and version lines the command is not in the table and at throws, so run handles
    // those lines before anything calls this.
    const CommandSpec& spec() const { return commands().at(command); }
};

bool isHelpOption(const std::string& argument) {
    return argument == "--help" || argument == "-h";
}

// Checks everything that can be checked without opening the store: the command, its options and
// positionals, and, for commands that may not create a store, that the database file exists.
CommandLine parseCommandLine(int argc, char** argv) {
    if (argc < 2)
        throw UsageError("No command given");
    CommandLine line{argv[1], {}, {}};
    if (line.command == "--version") {
        if (argc > 2)
            throw UsageError("--version takes no arguments");
        line.wantsVersion = true;
        return line;
    }
    if (isHelpOption(line.command) || line.command == "help") {
        // help with one argument must name a known command, but the full usage text is shown
        // either way; e.g. help serve passes, while help nope throws Unknown command.
        if (argc > 3 || (argc == 3 && !commands().contains(argv[2])))
            throw UsageError(argc == 3 ? "Unknown command \"" + std::string(argv[2]) + "\""
                                       : std::string("\"help\" takes at most one command"));
        line.wantsHelp = true;
        return line;
    }
    const auto spec = commands().find(line.command);
    if (spec == commands().end())
        throw UsageError("Unknown command \"" + line.command + "\"");
    // Scanned before any option is parsed, so serve --port --help shows help instead of failing on
    // a missing value.
    for (int i = 2; i < argc; ++i) {
        if (isHelpOption(argv[i])) {
            line.wantsHelp = true;
            return line;
        }
    }
    for (int i = 2; i < argc; ++i) {
        const std::string argument = argv[i];
        // Anything not starting with two dashes is positional, including single-dash text such as
        // -x; the count is checked after the loop.
        if (!argument.starts_with("--")) {
            line.positional.push_back(argument);
            continue;
        }
        std::string name = argument.substr(2);
        std::string value;
        // Flags are matched on the whole name before any = is split off. So --insecure-lan=yes
        // becomes the name insecure-lan with a value, and is then rejected as no option of the
        // command.
        if (spec->second.flags.contains(name)) {
            if (!line.options.emplace(name, value).second)
                throw UsageError("--" + name + " is given more than once");
            continue;
        }
        if (const auto equals = name.find('='); equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
        } else if (i + 1 < argc) {
            // The next argument is taken as the value even if it starts with two dashes; e.g.
            // --email --name X sets email to --name and leaves X positional.
            value = argv[++i];
        } else {
            throw UsageError("--" + name + " needs a value");
        }
        if (!spec->second.required.contains(name) && !spec->second.optional.contains(name))
            throw UsageError("\"" + line.command + "\" has no option --" + name);
        // Taking the last of two would silently act on another file than one of them names.
        if (!line.options.emplace(name, value).second)
            throw UsageError("--" + name + " is given more than once");
    }
    // An option given as --data= is present but empty, and counts as missing.
    for (const auto& name : spec->second.required)
        if (!line.options.contains(name) || line.options[name].empty())
            throw UsageError("\"" + line.command + "\" needs --" + name);
    if (line.positional.size() != spec->second.positionalCount)
        throw UsageError("\"" + line.command + "\" takes " + std::to_string(spec->second.positionalCount) +
                         " argument(s) besides its options");
    // Thrown as a plain runtime_error, so main reports it without the usage text and with status
    // 1.
    if (spec->second.access != StoreAccess::CreateIfMissing && !std::filesystem::exists(line.option("data")))
        throw std::runtime_error("No database at " + line.option("data"));
    return line;
}

// Restores the terminal's echo however the prompt ends.
class EchoOff {
public:
    // When standard input is not a terminal, tcgetattr fails and nothing changes. TCSAFLUSH also
    // discards input typed before the prompt appeared.
    EchoOff() {
        if (tcgetattr(STDIN_FILENO, &m_saved) == 0) {
            termios silent = m_saved;
            silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
            m_active = tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent) == 0;
        }
    }
    ~EchoOff() {
        if (m_active)
            tcsetattr(STDIN_FILENO, TCSANOW, &m_saved);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    termios m_saved{};
    bool m_active = false;
};

// Takes a single line. A trailing carriage return is dropped, so a password piped with CRLF line
// endings does not gain a \r. End of input before any line throws.
std::string readLine() {
    std::string line;
    if (!std::getline(std::cin, line))
        throw std::runtime_error("No password on standard input");
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

std::string promptHidden(const char* prompt) {
    // Echo goes off before the prompt shows, so nothing typed after it is ever echoed.
    const EchoOff echoOff;
    std::cerr << prompt << std::flush;
    std::string line = readLine();
    // The Enter key was not echoed either, so this moves the cursor to a new line.
    std::cerr << '\n';
    return line;
}

// From the terminal (asked twice, not echoed) or the first line of standard input; never from the command
// line, where other users of the machine could read it.
std::string readNewPassword() {
    // A pipe or file gives the password once, with no confirmation.
    if (!isatty(STDIN_FILENO))
        return readLine();
    std::string password = promptHidden("Password: ");
    if (promptHidden("Repeat password: ") != password)
        throw std::runtime_error("The passwords do not match");
    return password;
}

// Parses and checks the serve-only options, then runs the server with this thread waiting until
// SIGINT or SIGTERM arrives.
int serve(const CommandLine& line) {
    ServerSettings settings;
    if (line.options.contains("host"))
        settings.host = line.option("host");
    if (line.options.contains("project"))
        settings.projectId = line.option("project");
    if (line.options.contains("port")) {
        std::size_t used = 0;
        int port = -1;
        try {
            // stoi reports bad text or overflow with invalid_argument or out_of_range, both
            // logic_error, and used then stays 0. A partial parse is caught by used; e.g. 80x
            // stops after 2 of its 3 characters and is refused.
            port = std::stoi(line.option("port"), &used);
        } catch (const std::logic_error&) {
        }
        if (used != line.option("port").size() || port < 0 || port > 65535)
            throw UsageError("--port needs a number from 0 to 65535");
        settings.port = port;
    }
    if (line.options.contains("token-lifetime")) {
        std::size_t used = 0;
        long long seconds = 0;
        try {
            seconds = std::stoll(line.option("token-lifetime"), &used);
        } catch (const std::logic_error&) {
        }
        // Zero and negative lifetimes are refused; a value beyond the range of long long fails in
        // stoll and is refused as well.
        if (used != line.option("token-lifetime").size() || seconds < 1)
            throw UsageError("--token-lifetime needs a number of seconds from 1");
        settings.idTokenLifetime = std::chrono::seconds(seconds);
    }

    // Signals are taken synchronously below; the server's threads inherit the mask and never see them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // Both or neither: giving only one is a usage error, not a quiet fall back to plain HTTP.
    if (line.options.contains("tls-cert") != line.options.contains("tls-key"))
        throw UsageError("--tls-cert and --tls-key go together");
    if (line.options.contains("tls-cert")) {
        settings.tlsCertificateFile = line.option("tls-cert");
        settings.tlsKeyFile = line.option("tls-key");
    }
    settings.allowInsecureNetwork = line.options.contains("insecure-lan");

    settings.storeAccess = line.spec().access;
    ContentServer server(line.option("data"), settings);
    server.start();
    // Reached only when start returned without throwing, so the warning follows a server that did
    // start.
    if (settings.tlsCertificateFile.empty() && !quillmere::content::isLoopbackHost(settings.host))
        std::cerr << "quillmere_content_server: warning: serving " << settings.host
                  << " without TLS: passwords and tokens cross the network in clear\n";
    // endl flushes, so a script reading standard output sees the origin while the server runs,
    // including the port picked when 0 was asked for.
    std::cout << "Listening on " << server.origin() << std::endl;
    int received = 0;
    // Returns on the first SIGINT or SIGTERM; both lead to the same stop, and received is not
    // looked at.
    sigwait(&stopSignals, &received);
    server.stop();
    return 0;
}

// Removes the store file and any file beside it that has one of these suffixes; errors, including
// a file that never existed, are ignored.
void removeStoreFiles(const std::filesystem::path& store) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::error_code ignored;
        std::filesystem::remove(store.string() + suffix, ignored);
    }
}

// The folders above `file` that do not exist yet, innermost first.
std::vector<std::filesystem::path> missingFolders(const std::filesystem::path& file) {
    std::vector<std::filesystem::path> missing;
    // absolute makes a relative path climb real folders, and the loop stops at the first ancestor
    // that exists. E.g. for /srv/q/db/store with only /srv existing, it yields /srv/q/db, then
    // /srv/q.
    for (auto folder = std::filesystem::absolute(file).parent_path(); !std::filesystem::exists(folder);
         folder = folder.parent_path())
        missing.push_back(folder);
    return missing;
}

int importContent(const CommandLine& line) {
    // Read before the store is opened, so that an unreadable file never creates one.
    const auto content = quillmere::content::readContentFile(line.positional.front());
    // Opened with the command's access, which may create the store; run removes it again if the
    // import then throws.
    ContentServer server(line.option("data"), ServerSettings{.storeAccess = line.spec().access});
    server.importJson(content);
    std::size_t count = 0;
    // Counts the documents under each collection of the file just read, not what the store holds
    // afterwards.
    for (const auto& [collection, documents] : content.at("collections").items())
        count += documents.size();
    std::cout << "Imported " << count << " documents\n";
    return 0;
}

int runCommand(const CommandLine& line) {
    if (line.command == "serve")
        return serve(line);
    if (line.command == "import")
        return importContent(line);
    // The remaining commands share this one server object, opened with the access their spec
    // gives.
    ContentServer server(line.option("data"), ServerSettings{.storeAccess = line.spec().access});
    if (line.command == "add-provider") {
        // Read after the store is opened, so a mismatched repeat can throw after add-provider
        // created the store, and run then removes it.
        const std::string password = readNewPassword();
        const auto id = server.addProvider(line.option("email"), line.option("name"), password);
        std::cout << "Added provider " << line.option("email") << " with user id " << id << '\n';
    } else if (line.command == "set-password") {
        server.setPassword(line.option("email"), readNewPassword());
        std::cout << "Password set for " << line.option("email") << '\n';
    } else if (line.command == "disable-provider" || line.command == "enable-provider") {
        const bool disable = line.command == "disable-provider";
        server.setProviderDisabled(line.option("email"), disable);
        std::cout << (disable ? "Disabled " : "Enabled ") << line.option("email") << '\n';
    } else if (line.command == "export") {
        std::cout << server.exportJson().dump(2) << '\n';
    } else if (line.command == "outbox") {
        // One tab-separated line per request: creation time, request type, email.
        for (const auto& entry : server.outbox())
            std::cout << entry.createdAt << '\t' << entry.requestType << '\t' << entry.email << '\n';
    } else if (line.command == "count-providers") {
        std::cout << server.providerCount() << '\n';
    }
    return 0;
}

// Runs the command; one that fails after creating its store (a failed import, a refused password, a port in
// use) removes the store and the folders it created, leaving no empty store behind.
int run(const CommandLine& line) {
    if (line.wantsHelp) {
        std::cout << usageText;
        return 0;
    }
    if (line.wantsVersion) {
        std::cout << "quillmere_content_server " << QUILLMERE_PRODUCT_VERSION << '\n';
        return 0;
    }
    const std::filesystem::path store = line.option("data");
    // Decided before the command runs, since afterwards the file would exist either way.
    const bool createsStore =
        line.spec().access == StoreAccess::CreateIfMissing && !std::filesystem::exists(store);
    // Also collected before the command can create them. Innermost first, because a folder can
    // only be removed once its child folder is gone.
    const auto newFolders = createsStore ? missingFolders(store) : std::vector<std::filesystem::path>();
    try {
        return runCommand(line);
    } catch (...) {
        if (createsStore) {
            removeStoreFiles(store);
            for (const auto& folder : newFolders) {
                std::error_code ignored;
                std::filesystem::remove(folder, ignored);
            }
        }
        // Rethrown unchanged, so main reports the first error and its exit status.
        throw;
    }
}

} // namespace

// Exit status is 0 on success, 2 for a usage error shown with the usage text, and 1 for any other
// std::exception shown with its message alone.
int main(int argc, char** argv) {
    try {
        return run(parseCommandLine(argc, argv));
    } catch (const UsageError& error) {
        std::cerr << "quillmere_content_server: " << error.what() << "\n\n" << usageText;
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "quillmere_content_server: " << error.what() << '\n';
        return 1;
    }
}

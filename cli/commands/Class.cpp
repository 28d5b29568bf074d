// tolvane-cli class: a class answers from its phones; the server runs until
// SIGTERM or Ctrl+C, and the answers are saved as a data file.

#include "commands/Commands.h"

#include "Output.h"

#include "classroom/Classroom.h"
#include "platform/core/FileOutput.h"

#include <csignal>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <pthread.h>
#include <unistd.h>

namespace tolvane::cli::commands {

namespace {

// The files of a class started now: class-YYYY-MM-DD-HHMMSS and its endings.
std::string NameForNow()
{
    // Local time to the second, so two classes started within one second in the same folder get
    // the same name. The result, such as class-2000-01-02-030405, takes 23 characters and fits the
    // buffer with room to spare; strftime leaves the buffer's contents undefined when the text
    // does not fit.
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char name[64];
    std::strftime(name, sizeof name, "class-%Y-%m-%d-%H%M%S", &local);
    return name;
}

// Options are gathered and checked while the command line is parsed. Run then opens the class,
// polls it from this thread until a stop signal comes, and saves through Save, which remembers
// whether the files on disk are already this class's own.
class ClassCommand : public Command {
public:
    explicit ClassCommand(CommandLine& line)
    {
        line.Add("--address", m_address, "IP", "the address to listen on (default: this machine's address on its network, or with --resume where the class listened; 127.0.0.1 for this machine only)");
        // The port, like the size and the start, is kept as text so that "not given" can be told
        // from a given default: --size 200 with --resume is refused although 200 is the default.
        // Without --port, m_port stays 0, which asks for a free port.
        line.Add("--port", m_portText, "P", "the port (default: a free one)")->check(WholeNumber<int>(0, 65535));
        line.Add("--size", m_sizeText, "N", "students at most (1 … 1000, default 200)")
            ->check(WholeNumber<int>(1, classroom::LargestClassSize));
        line.Flag("--ask-exit", m_settings.askExit, "also ask \"…before you leave?\"");
        line.Flag("--ask-names", m_settings.askNames, "ask for a pseudonym and \"Who here do you talk to most?\" (the class network)");
        line.Add("--start", m_startText, "L", "the level the class's run starts from (0 ≤ L < 100, default 0)")
            ->check(Requiring("a level 0 ≤ L < 100", [](const std::string& text) { return ParseStart(text).has_value(); }));
        line.Add("--out", m_out, "FILE", "the data file of the answers (default class-DATE-TIME.txt in the current folder)")->check(PathName());
        line.Add("--network", m_network, "FILE", "with --ask-names: the class network as an edge list (default: FILE-network.txt beside --out)")
            ->check(PathName());
        line.Add("--journal", m_journal, "FILE", "the journal of every answer (default: FILE.journal beside --out)")->check(PathName());
        line.Add("--resume", m_resume, "JOURNAL", "continue the class this journal holds: the same codes, students and answers, on the same address, port and scheme")
            ->check(PathName());
        line.Add("--certificate", m_certificate, "PEM", "serve HTTPS with this certificate (chain) …")->check(PathName());
        line.Add("--key", m_key, "PEM", "… and its private key")->check(PathName());
        line.Flag("--force", m_force, "replace existing files at --out and --network");
        // The values are dereferenced here without a test of their own and rely on the checks
        // given to the options above, so a range changed in one place must be changed in the
        // other. The lambda holds this, so the command must stay where it is until parsing is
        // over.
        line.AfterParsing([this] {
            if (!m_portText.empty())
                m_port = static_cast<std::uint16_t>(*ParseWhole<int>(m_portText, 0, 65535));
            if (!m_sizeText.empty())
                m_settings.size = *ParseWhole<int>(m_sizeText, 1, classroom::LargestClassSize);
            if (!m_startText.empty())
                m_settings.start = *ParseStart(m_startText);
            // True when exactly one of the two is given. The error is tied to the option that was
            // given: with --key alone, m_certificate is empty and --key is named.
            if (m_certificate.empty() != m_key.empty())
                throw CLI::ValidationError(m_certificate.empty() ? "--key" : "--certificate", "HTTPS needs both --certificate and --key");
            // These come from the journal being continued, and --resume already names that
            // journal. The output files, address, port, certificate and --force can still be
            // given.
            if (!m_resume.empty() && (m_settings.askExit || m_settings.askNames || !m_sizeText.empty() || !m_startText.empty() || !m_journal.empty()))
                throw CLI::ValidationError("--resume", "a class continued keeps its questions, size, start and journal");
            // A continued class is let through because --ask-names was just refused with --resume:
            // whether it has a network is not known from the command line.
            if (!m_network.empty() && !m_settings.askNames && m_resume.empty())
                throw CLI::ValidationError("--network", "the class network needs --ask-names");
        });
    }

    void Run() override
    {
        // SIGINT and SIGTERM are waited for, not handled: blocked here before
        // the server's thread starts, so that only this thread takes them.
        sigset_t stopping;
        // sigtimedwait needs its signals blocked, and new threads inherit the mask of the thread
        // that creates them. SIGHUP is in the set too, so closing the terminal also leads to the
        // final save instead of ending the process.
        sigemptyset(&stopping);
        sigaddset(&stopping, SIGINT);
        sigaddset(&stopping, SIGTERM);
        sigaddset(&stopping, SIGHUP);
        pthread_sigmask(SIG_BLOCK, &stopping, nullptr);
        // Writing to a connection or pipe whose other end has closed then fails with an error at
        // the call; by default the signal would end the whole process.
        std::signal(SIGPIPE, SIG_IGN);

        // A continued class goes on with the journal it was given. Its data file name may stay
        // empty here, since only a new class gets a name from the clock.
        classroom::ClassFiles files { m_out, m_network, m_resume.empty() ? m_journal : m_resume };
        if (m_resume.empty() && files.data.empty())
            files.data = NameForNow() + ".txt";
        classroom::ServerOptions options;
        options.address = m_address;
        options.port = m_port;
        options.certificate = m_certificate;
        options.key = m_key;
        // An empty optional means that a class is continued, so the settings of this command line
        // are not passed on for it.
        const std::optional<classroom::ClassSettings> fresh = m_resume.empty() ? std::optional(m_settings) : std::nullopt;
        classroom::Classroom room = classroom::OpenClassroom(fresh, files, options, m_force ? Replace::Always : Replace::Never);
        // Both the pointer and the reference lead into room, which therefore has to live until the
        // last save.
        classroom::Class* theClass = room.theClass.get();
        classroom::Server& server = *room.server;
        // From here on the names in m_files count, not the options: they are the ones opening the
        // class settled on, and Save writes to them.
        m_files = room.files;
        // The first save keeps to --force; later ones (and a continued
        // class's) replace the class's own files.
        m_replace = m_force ? Replace::Always : Replace::Never;
        const bool names = !m_files.network.empty();

        // Only the students' address goes to standard output, so a script can read it by itself.
        // The flush matters because output to a pipe is buffered and this process may run for
        // hours before it ends.
        Print(server.StudentAddress() + "\n");
        std::fflush(stdout);
        if (room.before && room.before != theClass->LastListening())
            std::cerr << "the class moved: it listened on " << room.before->address << " port " << room.before->port << " before; the phones "
                      << "need the address above\n";
        std::cerr << "or type " << server.ShortAddress() << " and the code " << classroom::ShownJoinCode(theClass->JoinCode()) << "\n";
        std::cerr << "projector page (it can close the question; keep it to the teacher): " << server.ProjectorAddress() << "\n"
                  << "answers saved to " << m_files.data << (names ? " and the network to " + m_files.network : std::string()) << "; journal "
                  << m_files.journal << "\n"
                  << "Ctrl+C saves and stops." << std::endl;

        // The running count rewrites one line with a carriage return, which would only pile up in
        // a log file.
        const bool terminal = isatty(STDERR_FILENO) != 0;
        // No count is ever -1, so the first tick prints the line even when nobody has joined.
        int shownJoined = -1, shownAnswered = -1;
        // A class continued after its question had closed is saved at once, and starting with the
        // flag set keeps the loop from announcing and saving that closing again.
        bool savedClosed = theClass->IsClosed();
        if (savedClosed)
            Save(*theClass);
        for (;;) {
            const timespec tick { 0, 250 * 1000 * 1000 };
            // Waits at most 250 ms. A signal's number is positive; a timeout or an interruption
            // gives -1, and the loop goes round again. The number is looked at only at the end of
            // the round, so a question that closed in the same tick is still announced and saved.
            const int signal = sigtimedwait(&stopping, nullptr, &tick);
            const int joined = theClass->Joined(), answered = theClass->Answered();
            if (terminal && (joined != shownJoined || answered != shownAnswered)) {
                std::cerr << "\r" << answered << " answered, " << joined << " joined" << std::flush;
                shownJoined = joined;
                shownAnswered = answered;
            }
            if (theClass->IsClosed() && !savedClosed) {
                savedClosed = true;
                if (terminal)
                    std::cerr << "\n";
                std::cerr << "the question is closed: " << theClass->Answered() << " answers" << std::endl;
                Save(*theClass);
            }
            if (signal > 0)
                break;
        }
        if (terminal)
            std::cerr << "\n";
        // The server stops before the last save, so that the file holds the answers taken up to
        // the end.
        server.Stop();
        Save(*theClass);
    }

private:
    void Save(const classroom::Class& theClass)
    {
        // Without answers m_replace stays as it was, so a later first save still refuses to
        // overwrite a stranger's file unless --force was given. After a successful save the files
        // are the class's own: without the change to Always, the save on Ctrl+C would collide with
        // the one made when the question closed.
        if (!classroom::SaveAnswers(theClass, m_files, m_replace)) {
            std::cerr << "no answers yet: no data file written" << std::endl;
            return;
        }
        m_replace = Replace::Always;
        std::cerr << "saved " << theClass.Answered() << " answers to " << m_files.data << std::endl;
    }

    classroom::ClassSettings m_settings;
    std::string m_address;
    std::string m_portText;
    std::uint16_t m_port = 0;
    std::string m_sizeText;
    std::string m_startText;
    std::string m_out;
    std::string m_network;
    std::string m_journal;
    std::string m_resume;
    std::string m_certificate;
    std::string m_key;
    bool m_force = false;
    classroom::ClassFiles m_files;
    Replace m_replace = Replace::Never;
};

}

// Outside the unnamed namespace because the class row in another source file refers to it by this
// name.
std::unique_ptr<Command> DefineClass(CommandLine& line)
{
    return Define<ClassCommand>(line);
}

}

#pragma once

// A class and its server started together, and the files it keeps: what
// the companion's class command and the explorer's class window share.

#include "classroom/Server.h"

#include "platform/core/FileOutput.h"

#include <memory>
#include <optional>
#include <string>

namespace tolvane::classroom {

// Where a class keeps what it was told: the answers as a data file and,
// beside it, the class network (with names) and the journal.
struct ClassFiles {
    std::string data;
    std::string network;
    std::string journal;
};

struct Classroom {
    std::unique_ptr<Class> theClass;
    std::unique_ptr<Server> server;
    ClassFiles files;  // every name filled in
    bool continued = false;
    // A continued class: where it listened before (to tell the teacher
    // when it listens elsewhere now).
    std::optional<Listening> before;
};

// A new class (`settings` given) or the one `files.journal` holds, listening.
// Names not given are taken beside the others: FILE.txt keeps its journal
// in FILE.journal and its network in FILE-network.txt; a continued class's
// data file is JOURNAL's name with .txt. The files are checked before the
// class begins, a new class's and a continued class's alike with `replace`
// (an existing file is replaced only where it says so). A continued class
// listens on the address, port and scheme it had unless `options` names
// others (and refuses to leave HTTPS for HTTP); an address left empty is
// DefaultAddress() for a new class. A new class that cannot listen leaves no
// journal behind. Throws std::runtime_error or OutputError with the reason.
Classroom OpenClassroom(const std::optional<ClassSettings>& settings, ClassFiles files, ServerOptions options, Replace replace);

// Writes the answers, and with names the network, each replaced whole or
// not at all. False, writing nothing, before the first answer.
bool SaveAnswers(const Class& theClass, const ClassFiles& files, Replace replace);

}

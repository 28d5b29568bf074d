#include "classroom/Classroom.h"

#include <algorithm>
#include <filesystem>

namespace tolvane::classroom {

namespace {

// FILE.txt → FILE, for the names of the files beside it.
std::string Stem(const std::string& path)
{
    const std::filesystem::path p(path);
    return (p.parent_path() / p.stem()).string();
}

}

Classroom OpenClassroom(const std::optional<ClassSettings>& settings, ClassFiles files, ServerOptions options, Replace replace)
{
    Classroom room;
    room.continued = !settings;
    if (room.continued) {
        room.theClass = Class::Resume(files.journal);
        // The class's files follow the same rule as a new class's: an
        // existing one is replaced only when the teacher says so.
        if (files.data.empty())
            files.data = Stem(files.journal) + ".txt";
        // Where it listened before, unless the teacher names another place:
        // a class on this machine alone stays on it, an HTTPS class stays
        // HTTPS, and the phones find it at the address they know.
        if (const auto before = room.theClass->LastListening()) {
            room.before = *before;
            if (options.address.empty() && !before->address.empty())
                options.address = before->address;
            if (options.port == 0)
                options.port = before->port;
            if (before->https && options.certificate.empty())
                throw std::runtime_error("the class in " + files.journal + " was served over HTTPS: continue it with its certificate and key");
        }
    } else if (files.journal.empty()) {
        files.journal = Stem(files.data) + ".journal";
    }
    if (options.address.empty())
        options.address = DefaultAddress();
    const bool names = room.continued ? room.theClass->Settings().askNames : settings->askNames;
    if (!names)
        files.network.clear();
    else if (files.network.empty())
        files.network = Stem(files.data) + "-network.txt";
    // Refused before the class begins, not after it.
    CheckOutput(files.data, replace);
    if (names)
        CheckOutput(files.network, replace);
    if (!room.continued)
        room.theClass = std::make_unique<Class>(*settings, files.journal);
    try {
        room.server = std::make_unique<Server>(*room.theClass, options);
    } catch (const std::runtime_error& error) {
        if (!room.continued) {
            room.theClass.reset();
            std::error_code ignored;
            std::filesystem::remove(files.journal, ignored);
            throw;
        }
        // The laptop on another network: the old address is no longer its own.
        const auto here = MachineAddresses();
        if (std::find(here.begin(), here.end(), options.address) == here.end()) {
            std::string list;
            for (const std::string& address : here)
                list += (list.empty() ? "" : ", ") + address;
            throw std::runtime_error("the class listened on " + options.address + ", which is no longer an address of this machine: continue it "
                                                                                  "on one that is (this machine has "
                + list + "); the phones then need the new address");
        }
        throw;
    } catch (...) {
        if (!room.continued) {
            room.theClass.reset();
            std::error_code ignored;
            std::filesystem::remove(files.journal, ignored);
        }
        throw;
    }
    room.files = std::move(files);
    return room;
}

bool SaveAnswers(const Class& theClass, const ClassFiles& files, Replace replace)
{
    const std::string data = theClass.DataFileText();
    // An empty text means nobody has answered, so an existing file is left as it is.
    if (data.empty())
        return false;
    WriteOutput(files.data, data, replace);
    if (!files.network.empty())
        WriteOutput(files.network, theClass.NetworkText(), replace);
    return true;
}

}

// class: its row in the table of commands. The class itself (its server on
// OpenSSL and libqrencode) is a program of its own, tolvane-cli-class, so
// that no other command loads those libraries at start-up: in tolvane-cli
// DefineClass hands the command line to that program (ClassLauncher.cpp),
// in tolvane-cli-class it is the command (Class.cpp).
#include "commands/Commands.h"

namespace tolvane::cli::commands {

const CommandInfo classCommand {
    "class",
    "a class answers from its phones: their own crowd, run, network and each one's fate",
    "Starts a class on this machine's network and prints its address (http://HOST:PORT/c/CODE/)\n"
    "on standard output; the students open it on their phones (nothing to install) and answer\n"
    "\"How many of the others, in %, must take part before you join?\" (with --ask-exit also\n"
    "\"…before you leave?\", with --ask-names a pseudonym and up to five others they talk to\n"
    "most). The projector page, whose address goes to standard error, shows the address as a\n"
    "QR code, the count and the histogram as answers come, and closes the question: then the\n"
    "class's population is run from --start and each phone shows its student's fate. The\n"
    "answers are saved as a data file (members in the order they first answered, the same in\n"
    "both data sets, no names) when the question closes and on Ctrl+C or SIGTERM, which stop\n"
    "the class; with --ask-names the network too, as an edge list of pseudonyms. Every answer\n"
    "is in the journal before the phone hears it was taken: --resume JOURNAL continues a class\n"
    "after a crash or a restart. The code in the address is random (80 bits), answers need the\n"
    "token a phone got on joining; plain HTTP unless --certificate and --key are given.",
    "tolvane-cli class --ask-exit --out class.txt",
    DefineClass,
};

}

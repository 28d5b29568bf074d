#pragma once

// The families of graphs the explorer's Graph box lists, and what each
// family's number is called: shared by the network's controls, its strip and
// its work.

#include "explorers/NetworkModel.h"

#include <QCoreApplication>

namespace tolvane::explorer {

// The families the Graph box lists, in the order of NetworkSettings::Family.
inline constexpr int FamilyCount = 5;

// What the family's number is called and how far it goes.
struct FamilyNumber {
    const char* name;
    double low, high;
    int decimals;
    const char* tip;
};

inline FamilyNumber NumberOf(NetworkSettings::Family family)
{
    switch (family) {
    case NetworkSettings::Family::Ring:
    case NetworkSettings::Family::SmallWorld:
        return { QT_TRANSLATE_NOOP("tolvane::explorer::ExplorerWindow", "neighbours a side (R)"), 1, 20, 0,
            QT_TRANSLATE_NOOP("tolvane::explorer::ExplorerWindow", "How many neighbours on each side of the ring everyone is tied to (1 to 20).") };
    case NetworkSettings::Family::Random:
        return { QT_TRANSLATE_NOOP("tolvane::explorer::ExplorerWindow", "mean degree (Z)"), 0, 20, 2,
            QT_TRANSLATE_NOOP("tolvane::explorer::ExplorerWindow", "How many ties a person has on average (0 to 20), the ties drawn at random.") };
    case NetworkSettings::Family::Regular:
        return { QT_TRANSLATE_NOOP("tolvane::explorer::ExplorerWindow", "degree (K)"), 1, 40, 0,
            QT_TRANSLATE_NOOP("tolvane::explorer::ExplorerWindow", "How many ties every person has (1 to 40).") };
    case NetworkSettings::Family::Preferential:
        return { QT_TRANSLATE_NOOP("tolvane::explorer::ExplorerWindow", "ties a newcomer (M)"), 1, 20, 0,
            QT_TRANSLATE_NOOP("tolvane::explorer::ExplorerWindow", "How many ties each newcomer makes, to the well tied more likely (1 to 20).") };
    }
    return { "", 0, 1, 0, "" };
}

}

// tolvane-cli theory: what the generating-function theory says of cascades
// on large random graphs with a degree distribution and thresholds.

#include "commands/Commands.h"

#include "Format.h"
#include "Json.h"
#include "Output.h"
#include "PlanOptions.h"

#include "model/Theory.h"

namespace tolvane::cli::commands {

namespace {

// Texts as typed go through three stages: a check on each option while the line is parsed, the
// callback that turns them into numbers and refuses combinations, and Run, which only reads the
// results. Run therefore relies on the callback having gone before it.
class TheoryCommand : public Command {
public:
    explicit TheoryCommand(CommandLine& line)
    {
        // Passing this check is not enough: a distribution that can be read but that
        // EntryProbabilities gives no result for is refused after parsing, with a message of its
        // own.
        line.Add("--entry", m_entryText, "DIST", "the entry thresholds in percent of neighbours: normal:MEAN,SD, uniform:LOW,HIGH or const:V")
            ->required()
            ->check(DistributionText(false));
        line.Add("--degrees", m_degreesText, "DEGREES", "poisson:Z, regular:K or powerlaw:GAMMA,KMIN,KMAX")
            ->required()
            ->check(Requiring("poisson:Z (Z at most 10000), regular:K (K at most 100000) or powerlaw:GAMMA,KMIN,KMAX (KMAX at most 100000)",
                [](const std::string& text) { return ParseDegrees(text).has_value(); }));
        line.Add("--seeds", m_seedsText, "random:FRACTION", "the seed fraction (default: a vanishing seed)")
            ->check(Requiring("random:FRACTION with 0 < FRACTION ≤ 1", [](const std::string& text) { return ParseSeedFraction(text).has_value(); }));
        line.Flag("--window", m_window, "the range of mean degree where global cascades are possible (Poisson degrees)");
        AddFormat(line, m_format, { "text", "json" });
        // The checks above have already refused unreadable text and both required options are
        // present, so the parse results are dereferenced without a test. What depends on more than
        // one option is settled here, before anything is computed.
        line.AfterParsing([this] {
            m_entries = EntryProbabilities(*ParseDistribution(m_entryText, false));
            if (!m_entries)
                throw CLI::ValidationError("--entry", "the theory takes normal, uniform or const entries");
            m_degrees = *ParseDegrees(m_degreesText);
            // CascadeWindow gets the entries alone and not the degrees, so its answer would have
            // nothing to do with a regular or power-law distribution.
            if (m_window && m_degrees.kind != DegreeDistribution::Kind::Poisson)
                throw CLI::ValidationError("--window", "the window is over the mean of Poisson degrees; give --degrees poisson:Z");
            // Without --seeds the fraction keeps its 0, which stands for a vanishing seed. A typed
            // zero would look the same to Run, so it is refused instead of being answered as a
            // different question.
            if (!m_seedsText.empty()) {
                m_seedFraction = *ParseSeedFraction(m_seedsText);
                if (m_seedFraction == 0)
                    throw CLI::ValidationError("--seeds", "random:0 seeds nobody, so nothing spreads (final 0); leave --seeds out for the cascade that "
                                                          "a vanishing seed sets off");
            }
        });
    }

    void Run() override
    {
        const CascadeTheory theory = CascadeTheoryOf(m_degrees, *m_entries, m_seedFraction);
        // Empty in two cases: the window was not asked for, or none was found. JSON gives null for
        // both; the text output leaves the line out in the first case and writes "none" in the
        // second.
        std::optional<std::pair<double, double>> window;
        if (m_window)
            window = CascadeWindow(*m_entries);
        if (m_format == Format::Json) {
            Json document;
            // The distributions are repeated as they were typed, while the seed fraction is the
            // parsed number, 0 when --seeds was left out.
            document["meta"] = Json { { "program", "tolvane-cli" }, { "version", TOLVANE_VERSION }, { "entry", m_entryText }, { "degrees", m_degreesText },
                { "seed_fraction", Number(m_seedFraction) } };
            document["cascades_possible"] = theory.possible;
            document["condition"] = Number(theory.condition);
            // Said only where some nodes join on their own: others print as before.
            if (theory.conditionBeyondOwn)
                document["condition_beyond_own"] = Number(*theory.conditionBeyondOwn);
            document["final"] = Number(theory.final);
            // A window still open at the search's end has no upper end: null.
            document["window"] = window ? Json::array({ Number(window->first), std::isfinite(window->second) ? Number(window->second) : Json(nullptr) }) : Json(nullptr);
            Print(JsonDump(document) + "\n");
            return;
        }
        std::string text = "cascades_possible\t" + std::string(theory.possible ? "yes" : "no") + "\n";
        // As every other output: the shortest decimal that reads back to the
        // same number, so the text and the JSON (and a scan's theory
        // columns) agree digit for digit.
        text += "condition\t" + Decimal(theory.condition) + "\n";
        // This line comes and goes with the thresholds given, so a reader of the text should find
        // values by name and not by line position.
        if (theory.conditionBeyondOwn)
            text += "condition_beyond_own\t" + Decimal(*theory.conditionBeyondOwn) + "\n";
        text += "final\t" + Decimal(theory.final) + "\n";
        // A window from 1.5 with an infinite upper end prints as "window", "1.5" and "no upper
        // end", separated by tabs, so the third field is not always a number.
        if (m_window && window.has_value()) {
            const auto [low, high] = window.value();
            text += "window\t" + Decimal(low) + "\t" + (std::isfinite(high) ? Decimal(high) : std::string("no upper end")) + "\n";
        } else if (m_window) {
            text += "window\tnone\n";
        }
        Print(text);
    }

private:
    std::string m_entryText, m_degreesText, m_seedsText;
    bool m_window = false;
    Format m_format = Format::Text;
    // Optional because EntryProbabilities can decline a distribution; after parsing it holds a
    // value, and Run dereferences it on that ground.
    std::optional<std::vector<std::pair<int, double>>> m_entries;
    DegreeDistribution m_degrees;
    double m_seedFraction = 0;
};

}

// main builds the command through the last member and then parses the arguments with it. The rule
// in the help text, worked for the example's const:18: the entry is 1800 hundredths, so one active
// neighbour moves a node of degree 5 (9000 ≤ 10000) but not one of degree 6 (10800).
const CommandInfo theory {
    "theory",
    "the cascade condition, expected final level and mean-degree window on random graphs",
    "For large random graphs with the given degree distribution (no clustering) and independent\n"
    "entry thresholds, the generating-function method: a node of degree k is moved by one active\n"
    "neighbour when 10000 ≥ entry·k (entry in hundredths of a percent). Global cascades from one\n"
    "seed are possible when the condition Σ k(k−1)ρ_k p_k / z is above 1 (ρ_k the share so moved).\n"
    "final is the expected percentage taking part for the seed fraction (without --seeds, the size\n"
    "of a global cascade set off by a vanishing seed, 0 when none is possible). --window gives the\n"
    "range of mean degree Z (Poisson degrees) where the condition holds. Text: NAME<TAB>VALUE lines;\n"
    "The condition is Watts's (2002): Σ k(k−1) p_k ρ_k / z with ρ_k = F(1/k), the share of degree-k\n"
    "nodes one active neighbour moves, counting those that join with no neighbour at all (an entry\n"
    "at 0 or below); where there are such nodes, condition_beyond_own leaves them out (ρ_k − F(0), the\n"
    "final-size map linearised at q = 0), and the final level without seeds starts from them.\n"
    "JSON: cascades_possible, condition, final (percent) and window ([low, high] or null; high is null\n"
    "where the window is still open at mean degree 100: it has no upper end).",
    "tolvane-cli theory --entry const:18 --degrees poisson:4 --window",
    Define<TheoryCommand>,
};

}

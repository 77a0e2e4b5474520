// LuckStatistics: how the player's openings compare with the disclosed odds, per container and
// over all openings, kept up to date record by record (adding one costs the same however long the
// history is). Expected counts come from the strip's exact odds (StripOdds::ComputeOdds) of each
// container, times the number of its openings.
//
// The verdict tests one number: how often the player drew one of the two rarest grades the
// container can give (its "top two"). Under the disclosed odds that count is a sum of independent
// draws with known chances; its exact distribution (a convolution of one binomial per container)
// gives the two-sided p-value of what was observed. At p < 0.05 the player is luckier (more top
// draws than predicted) or less lucky (fewer); otherwise as expected. Beside it, a chi-square
// test of the whole grade distribution says whether the grades as a whole fit the odds.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "opening/strip_odds.h"
#include "state/drop_history.h"

namespace Luck {

inline constexpr double SIGNIFICANCE = 0.05;

enum class Verdict { TooFew, Luckier, AsExpected, LessLucky };

// A container: the source rule and its id ("" for a gift).
struct ContainerKey {
  DropSource source = DropSource::Case;
  std::string from;
  bool operator==(const ContainerKey&) const = default;
  // Spelt out: a defaulted three-way comparison needs the string's, which the web build's
  // standard library lacks.
  bool operator<(const ContainerKey& o) const {
    return std::tie(source, from) < std::tie(o.source, o.from);
  }
};

struct GradeLine {
  const Rarity* grade = nullptr;  // null for a grade the catalogue no longer has
  std::string gradeId;
  long long observed = 0;
  double expected = 0.0;
  double probability = 0.0;  // of one opening, for a single container; the average otherwise
};

struct Summary {
  long long openings = 0;
  double spentGold = 0.0;  // gold and the gold value of spent entries
  double spentCoins = 0.0;
  double won = 0.0;          // the catalogue value of what the openings gave
  int bestRecord = -1;       // index into DropHistory::Records(); -1 when none
  long long longestDry = 0;  // the longest run of openings without a top-two grade
  long long currentDry = 0;
  std::vector<GradeLine> grades;  // in catalogue order, common to rare
  long long topObserved = 0;
  double topExpected = 0.0;
  double topPValue = 1.0;  // two-sided, of the top-two count
  double chiSquare = 0.0;
  int chiDegrees = 0;
  double chiPValue = 1.0;  // 1 when there are too few openings to test
  Verdict verdict = Verdict::TooFew;
};

// P(X >= x) for a chi-square variable with k degrees of freedom.
double ChiSquareUpper(double x, int k);
// The two-sided p-value of observing `observed` successes for a sum of independent binomials
// (n_i, p_i): the chance of an outcome no more likely than the one observed.
double SumOfBinomialsPValue(const std::vector<std::pair<long long, double>>& parts,
                            long long observed);

class LuckStatistics {
 public:
  // Counts every opening record (other records are ignored).
  void Rebuild(const std::vector<DropRecord>& records);
  // Counts one more record; `index` is its place in the history.
  void Add(const DropRecord& record, int index);
  void Clear();

  // The containers opened, in key order.
  std::vector<ContainerKey> Containers() const;
  // Over every opening, or over one container's (empty Summary for a container never opened).
  Summary Overall() const;
  Summary For(const ContainerKey& key) const;

 private:
  struct Odds {
    std::vector<std::pair<std::string, double>> grades;  // chanceId and chance, catalogue order
    std::vector<std::string> topTwo;
    double topChance = 0.0;
  };
  struct Counts {
    long long openings = 0;
    double spentGold = 0.0;
    double spentCoins = 0.0;
    double won = 0.0;
    int bestRecord = -1;
    float bestValue = -1.0f;
    long long longestDry = 0;
    long long currentDry = 0;
    long long top = 0;
    std::map<std::string, long long> byGrade;
  };
  const Odds& OddsOf(const ContainerKey& key) const;
  static void Count(Counts& c, const DropRecord& r, int index, bool top);
  Summary Summarise(const std::vector<const Counts*>& parts, const std::vector<const Odds*>& odds,
                    const Counts& totals) const;

  std::map<ContainerKey, Counts> _containers;
  Counts _overall;
  mutable std::map<ContainerKey, std::unique_ptr<Odds>> _odds;
};

}  // namespace Luck

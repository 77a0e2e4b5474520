// LuckStatistics: the counts kept per container, the expected counts from the exact odds, and the
// two tests behind the verdict.
#include "records/luck_statistics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "catalogue/data_base_handler.h"
#include "catalogue/lookups.h"

namespace Luck {

namespace {

// Names the strip rule whose odds apply to a source. A source not listed here gives nullopt, so
// OddsOf caches an empty entry for it: no grades, no top two, a top chance of 0.
std::optional<StripOdds::StripRule> RuleOf(DropSource source) {
  switch (source) {
    case DropSource::Case:
      return StripOdds::StripRule::Case;
    case DropSource::FragmentCase:
      return StripOdds::StripRule::FragmentCase;
    case DropSource::Box:
      return StripOdds::StripRule::Box;
    case DropSource::Gift:
      return StripOdds::StripRule::Gift;
    case DropSource::Fragments:
      return StripOdds::StripRule::Fragment;
    default:
      return std::nullopt;
  }
}

// ln P(X = k) for X ~ Binomial(n, p), 0 < p < 1.
double LogBinomial(long long n, long long k, double p) {
  // lgamma(n + 1) is ln n!, so the factorials of large counts stay in range. For n = 4, k = 2, p =
  // 0.5 the result is ln 6 + 4 ln 0.5 = ln 0.375.
  const auto dn = static_cast<double>(n);
  const auto dk = static_cast<double>(k);
  return std::lgamma(dn + 1.0) - std::lgamma(dk + 1.0) - std::lgamma(dn - dk + 1.0) +
         dk * std::log(p) + (dn - dk) * std::log1p(-p);
}

// The regularised lower incomplete gamma P(a, x) by its series (x < a + 1).
double GammaSeries(double a, double x) {
  // Each term is the previous one times x / (a + n). For a = 1, x = 1 the sum is 1 + 1/2 + 1/6 +
  // ... = 1.718, and times e^-1 it gives 0.632.
  double sum = 1.0 / a;
  double term = sum;
  for (int n = 1; n < 1000; ++n) {
    term *= x / (a + n);
    sum += term;
    if (std::fabs(term) < std::fabs(sum) * 1e-15) break;
  }
  return sum * std::exp(-x + a * std::log(x) - std::lgamma(a));
}

// The regularised upper incomplete gamma Q(a, x) by its continued fraction (x >= a + 1).
double GammaFraction(double a, double x) {
  constexpr double tiny = 1e-300;
  double b = x + 1.0 - a;
  double c = 1.0 / tiny;
  double d = 1.0 / b;
  double h = d;
  for (int i = 1; i < 1000; ++i) {
    const double an = -i * (i - a);
    b += 2.0;
    d = an * d + b;
    if (std::fabs(d) < tiny) d = tiny;
    c = b + an / c;
    if (std::fabs(c) < tiny) c = tiny;
    d = 1.0 / d;
    const double step = d * c;
    h *= step;
    if (std::fabs(step - 1.0) < 1e-15) break;
  }
  return std::exp(-x + a * std::log(x) - std::lgamma(a)) * h;
}

}  // namespace

double ChiSquareUpper(double x, int k) {
  if (k <= 0) return 1.0;
  if (x <= 0.0) return 1.0;
  const double a = k / 2.0;
  const double half = x / 2.0;
  // Each expansion converges fast on its own side of a + 1. For x = 2, k = 2, a and half are both
  // 1, so the series gives 0.632 and the result is 0.368.
  if (half < a + 1.0) return std::clamp(1.0 - GammaSeries(a, half), 0.0, 1.0);
  return std::clamp(GammaFraction(a, half), 0.0, 1.0);
}

double SumOfBinomialsPValue(const std::vector<std::pair<long long, double>>& parts,
                            long long observed) {
  double mean = 0.0;
  double variance = 0.0;
  long long most = 0;
  for (const auto& [n, p] : parts) {
    if (n <= 0) continue;
    mean += static_cast<double>(n) * p;
    variance += static_cast<double>(n) * p * (1.0 - p);
    most += n;
  }
  // A count outside 0..most cannot occur; this also keeps `observed` a valid index into the table
  // below.
  if (observed < 0 || observed > most) return 0.0;
  // No variance means the count is certain (each chance is 0 or 1, or nothing was drawn), and sd
  // would be a zero divisor. The 0.5 only absorbs rounding in the mean.
  if (variance <= 0.0) return std::fabs(static_cast<double>(observed) - mean) < 0.5 ? 1.0 : 0.0;
  const double sd = std::sqrt(variance);
  // Beyond twelve standard deviations the mass left out is far below any p-value shown.
  const long long reach = static_cast<long long>(std::ceil(mean + 12.0 * sd + 30.0));
  // observed + 1 keeps the observed count inside the table even when it lies beyond reach. With
  // 100 draws at 0.1, mean 10 and sd 3 give a reach of 76, so 77 slots serve instead of 101.
  const long long support = std::min(most, std::max(reach, observed + 1));
  constexpr long long EXACT_LIMIT = 600;
  if (support > EXACT_LIMIT) {
    // Many draws: the normal approximation, with the continuity correction.
    const double z = std::max(0.0, std::fabs(static_cast<double>(observed) - mean) - 0.5) / sd;
    return std::clamp(std::erfc(z / std::sqrt(2.0)), 0.0, 1.0);
  }
  const auto size = static_cast<std::size_t>(support + 1);
  std::vector<double> total(size, 0.0);
  total[0] = 1.0;
  std::vector<double> part(size);
  std::vector<double> next(size);
  for (const auto& [n, p] : parts) {
    if (n <= 0 || p <= 0.0) continue;
    std::fill(part.begin(), part.end(), 0.0);
    // At p = 1 log1p(-p) would be minus infinity, so all the mass goes to k = n, or is dropped
    // when n lies beyond the table.
    if (p >= 1.0) {
      if (n < support + 1) part[static_cast<std::size_t>(n)] = 1.0;
    } else {
      for (long long k = 0; k <= std::min(n, support); ++k) {
        part[static_cast<std::size_t>(k)] = std::exp(LogBinomial(n, k, p));
      }
    }
    std::fill(next.begin(), next.end(), 0.0);
    for (std::size_t i = 0; i < size; ++i) {
      if (total[i] == 0.0) continue;
      for (std::size_t j = 0; i + j < size; ++j) next[i + j] += total[i] * part[j];
    }
    std::swap(total, next);
  }
  const double at = total[static_cast<std::size_t>(observed)];
  double p = 0.0;
  for (double v : total) {
    // The small tolerance lets outcomes as likely as the observed one count despite rounding. Two
    // draws at 0.5 with none observed: 0.25 for 0 and 0.25 for 2 give p = 0.5.
    if (v <= at * (1.0 + 1e-7)) p += v;
  }
  return std::clamp(p, 0.0, 1.0);
}

// [SECTION] Counting -----------------------------------------------------------------------------

void LuckStatistics::Clear() {
  // _odds stays: it is keyed by container and does not depend on the records, so a rebuild reuses
  // it.
  _containers.clear();
  _overall = Counts{};
}

void LuckStatistics::Rebuild(const std::vector<DropRecord>& records) {
  Clear();
  for (std::size_t i = 0; i < records.size(); ++i) Add(records[i], static_cast<int>(i));
}

const LuckStatistics::Odds& LuckStatistics::OddsOf(const ContainerKey& key) const {
  // Odds are computed at the first request and kept. They sit behind unique_ptr and are never
  // erased, so the references and pointers handed out stay valid while other containers are added.
  auto it = _odds.find(key);
  if (it != _odds.end()) return *it->second;
  auto odds = std::make_unique<Odds>();
  if (const std::optional<StripOdds::StripRule> rule = RuleOf(key.source)) {
    const StripOdds::ContainerOdds computed =
        StripOdds::ComputeOdds(*rule, key.from, DataBaseHandler::WeaponDatabase(),
                               DataBaseHandler::RarityDatabase(), DataBaseHandler::GiftDatabase());
    for (const StripOdds::GradeOdds& g : computed.grades) {
      if (!g.grade) continue;
      odds->grades.emplace_back(g.grade->chanceId, g.probability);
    }
    // The two rarest grades it can give (the list runs from common to rare).
    for (auto g = odds->grades.rbegin(); g != odds->grades.rend() && odds->topTwo.size() < 2; ++g) {
      // A grade with no chance cannot be one of the two. Chances 0.80, 0.16, 0.04, 0 in list order
      // give topTwo the grades at 0.04 and 0.16 and a topChance of 0.20.
      if (g->second <= 0.0) continue;
      odds->topTwo.push_back(g->first);
      odds->topChance += g->second;
    }
  }
  return *_odds.emplace(key, std::move(odds)).first->second;
}

void LuckStatistics::Count(Counts& c, const DropRecord& r, int index, bool top) {
  ++c.openings;
  if (r.currency == DropCurrency::Coins) {
    c.spentCoins += r.cost;
  } else {
    c.spentGold += r.cost;
  }
  c.won += r.value;
  // bestValue starts at -1, so even a first record worth 0 becomes the best; on a tie the earlier
  // record stays.
  if (r.value > c.bestValue) {
    c.bestValue = r.value;
    c.bestRecord = index;
  }
  if (top) {
    ++c.top;
    c.currentDry = 0;
  } else {
    ++c.currentDry;
    c.longestDry = std::max(c.longestDry, c.currentDry);
  }
  ++c.byGrade[r.grade];
}

void LuckStatistics::Add(const DropRecord& record, int index) {
  if (!IsOpening(record.source)) return;
  const ContainerKey key{record.source, record.from};
  const Odds& odds = OddsOf(key);
  // Top is judged by the odds of the record's own container, so the same grade can be top in one
  // and ordinary in another. The flag then serves both tallies, and the overall dry run crosses
  // containers.
  const bool top =
      std::find(odds.topTwo.begin(), odds.topTwo.end(), record.grade) != odds.topTwo.end();
  Count(_containers[key], record, index, top);
  Count(_overall, record, index, top);
}

std::vector<ContainerKey> LuckStatistics::Containers() const {
  std::vector<ContainerKey> keys;
  keys.reserve(_containers.size());
  for (const auto& [key, counts] : _containers) keys.push_back(key);
  return keys;
}

Summary LuckStatistics::Overall() const {
  std::vector<const Counts*> parts;
  std::vector<const Odds*> odds;
  // The two lists are filled in step: Summarise pairs parts[i] with odds[i].
  for (const auto& [key, counts] : _containers) {
    parts.push_back(&counts);
    odds.push_back(&OddsOf(key));
  }
  // _overall is passed as it is, because its dry runs follow the order of all openings and cannot
  // be added up from the containers.
  return Summarise(parts, odds, _overall);
}

Summary LuckStatistics::For(const ContainerKey& key) const {
  auto it = _containers.find(key);
  if (it == _containers.end()) return Summary{};
  return Summarise({&it->second}, {&OddsOf(key)}, it->second);
}

// [SECTION] Summary ------------------------------------------------------------------------------

Summary LuckStatistics::Summarise(const std::vector<const Counts*>& parts,
                                  const std::vector<const Odds*>& odds,
                                  const Counts& totals) const {
  Summary s;
  s.openings = totals.openings;
  s.spentGold = totals.spentGold;
  s.spentCoins = totals.spentCoins;
  s.won = totals.won;
  s.bestRecord = totals.bestRecord;
  s.longestDry = totals.longestDry;
  s.currentDry = totals.currentDry;
  s.topObserved = totals.top;
  // Leaves the defaults, TooFew and p-values of 1, and keeps the division by openings below away
  // from zero.
  if (s.openings == 0) return s;

  // Expected and observed counts per grade, in the catalogue's order; grades the catalogue no
  // longer knows come last.
  std::map<std::string, double> expected;
  std::vector<std::pair<long long, double>> topParts;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const auto n = static_cast<double>(parts[i]->openings);
    for (const auto& [grade, p] : odds[i]->grades) expected[grade] += n * p;
    s.topExpected += n * odds[i]->topChance;
    topParts.emplace_back(parts[i]->openings, odds[i]->topChance);
  }
  const auto& rarities = DataBaseHandler::RarityDatabase().rarities;
  std::vector<std::string> order;
  for (const Rarity& r : rarities) {
    if (expected.count(r.chanceId) || totals.byGrade.count(r.chanceId)) order.push_back(r.chanceId);
  }
  for (const auto& [grade, n] : totals.byGrade) {
    if (std::find(order.begin(), order.end(), grade) == order.end()) order.push_back(grade);
  }
  for (const std::string& id : order) {
    GradeLine line;
    line.gradeId = id;
    line.grade = Catalogue::FindRarityById(rarities, id);
    auto o = totals.byGrade.find(id);
    line.observed = o == totals.byGrade.end() ? 0 : o->second;
    auto e = expected.find(id);
    line.expected = e == expected.end() ? 0.0 : e->second;
    line.probability = line.expected / static_cast<double>(s.openings);
    s.grades.push_back(std::move(line));
  }

  // The top-two count against its exact distribution.
  s.topPValue = SumOfBinomialsPValue(topParts, s.topObserved);

  // Chi-square over the grades the odds can give, neighbours pooled until each expects >= 5.
  std::vector<std::pair<double, double>> bins;  // observed, expected
  double pendingObserved = 0.0;
  double pendingExpected = 0.0;
  for (const GradeLine& line : s.grades) {
    if (line.expected <= 0.0) continue;
    pendingObserved += static_cast<double>(line.observed);
    pendingExpected += line.expected;
    // With 12, 6, 3 and 1.5 expected, the first two close bins of their own; the last 4.5 do not
    // reach 5 and join the previous bin below, making 12 and 10.5.
    if (pendingExpected >= 5.0) {
      bins.emplace_back(pendingObserved, pendingExpected);
      pendingObserved = pendingExpected = 0.0;
    }
  }
  if (pendingExpected > 0.0) {
    if (bins.empty()) {
      bins.emplace_back(pendingObserved, pendingExpected);
    } else {
      bins.back().first += pendingObserved;
      bins.back().second += pendingExpected;
    }
  }
  // One bin matches its total by itself and leaves no degree of freedom, so chiDegrees stays 0 and
  // chiPValue 1.
  if (bins.size() >= 2) {
    for (const auto& [o, e] : bins) s.chiSquare += (o - e) * (o - e) / e;
    s.chiDegrees = static_cast<int>(bins.size()) - 1;
    s.chiPValue = ChiSquareUpper(s.chiSquare, s.chiDegrees);
  }

  constexpr long long FEWEST = 10;
  // Significance is tested first, so a striking result gets its verdict even under ten openings;
  // FEWEST only decides what a result without significance is called.
  if (s.topPValue < SIGNIFICANCE) {
    s.verdict =
        static_cast<double>(s.topObserved) > s.topExpected ? Verdict::Luckier : Verdict::LessLucky;
  } else {
    s.verdict = s.openings < FEWEST ? Verdict::TooFew : Verdict::AsExpected;
  }
  return s;
}

}  // namespace Luck

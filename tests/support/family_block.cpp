/*
 * Reads created block records back and gives host tests a fixture for creating blocks from
 * configuration files. FamilyView copies names, spec letters, nonzero pairs, port codes and
 * physical types out of the record's zones, sized by the record's variable, equation or nonzero
 * counts. FamilyHostTest clears the host logs in SetUp, records the live store and block totals,
 * and resets failure switches in TearDown. from_file writes a .CFG file and creates the block
 * through KESTBLK_Create, checking that the unit table is left unchanged; messages drops creation
 * banners from the history.
 */
#include "support/family_block.h"

#include <iterator>

#include "host/kesthost_test.h"
#include "host/quodms.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"

namespace kesttest {

namespace rec = kest::rec;

std::vector<std::string> FamilyView::var_names() const {
  std::vector<std::string> out;
  for (int64_t v = 1; v <= rec::word(block, rec::kNumVars); ++v)
    out.push_back(kest::text::str(rec::carray(block, rec::kVarNames) + 65 * (v - 1), 65));
  return out;
}

std::vector<std::string> FamilyView::eqn_names() const {
  std::vector<std::string> out;
  for (int64_t e = 1; e <= rec::word(block, rec::kNumEqns); ++e)
    out.push_back(kest::text::str(rec::carray(block, rec::kEqnNames) + 65 * (e - 1), 65));
  return out;
}

std::string FamilyView::spec_letters() const {
  // One spec letter per variable, with no terminator.
  return std::string(rec::carray(block, rec::kSpec),
                     static_cast<std::size_t>(rec::word(block, rec::kNumVars)));
}

std::vector<std::pair<int64_t, int64_t>> FamilyView::nonzeroes() const {
  std::vector<std::pair<int64_t, int64_t>> out;
  // Pairs (equation, variable) for entries 1..kNumNz of the two arrays whose handles the record
  // holds.
  for (int64_t k = 1; k <= rec::word(block, rec::kNumNz); ++k)
    out.push_back({rec::ielem(rec::word(block, rec::kNzEqn), k),
                   rec::ielem(rec::word(block, rec::kNzVar), k)});
  return out;
}

std::vector<int64_t> FamilyView::port_codes() const {
  const int64_t* p = rec::iarray(block, rec::kPort);
  return std::vector<int64_t>(p, p + rec::word(block, rec::kNumVars));
}

std::vector<int64_t> FamilyView::phys_types() const {
  const int64_t* t = rec::iarray(block, rec::kPhysType);
  return std::vector<int64_t>(t, t + rec::word(block, rec::kNumVars));
}

std::string FamilyView::zone_text(int word, int64_t n) const {
  return std::string(rec::carray(block, word), static_cast<std::size_t>(n));
}

void FamilyHostTest::SetUp() {
  HostTest::SetUp();
  kesthost::config_err_clear();
  kesthost::units_clear();
  kesthost::eval_calls_clear();
  kesthost::dupname_clear();
  kesthost::nz_log_clear();
  // Recorded here so tests can compare the totals after creation.
  live_ = kesthost::store_live_total();
  blocks_ = kesthost::blocks_live();
}

void FamilyHostTest::TearDown() {
  // The failure switches are reset before the base teardown runs.
  kesthost::group_fail_after_reorder(false);
  kesthost::set_method_table_absent(false);
  kesthost::eval_fail_next(false);
  HostTest::TearDown();
}

int64_t FamilyHostTest::from_file(const std::string& model, const std::string& text) {
  tree_.write(model + ".CFG", text);
  // Snapshots the whole unit table; a change fails the test, but the block is still returned.
  const std::vector<int64_t> before(std::begin(SARQ_UNITSDEF), std::end(SARQ_UNITSDEF));
  // Copied and null-terminated because KESTBLK_Create takes a C string.
  std::vector<char> keyword(keyword_.begin(), keyword_.end());
  keyword.push_back('\0');
  const int64_t b = KESTBLK_Create(keyword.data(), model.c_str(), tree_.dir().c_str());
  const std::vector<int64_t> after(std::begin(SARQ_UNITSDEF), std::end(SARQ_UNITSDEF));
  EXPECT_EQ(after, before) << "units not restored";
  return b;
}

std::string FamilyHostTest::err() { return kesthost::config_err_text(); }

std::string FamilyHostTest::messages() {
  std::string h = history();
  // Erases each banner from the newline before "Creating a KEST" through the newline ending the
  // next "Model:" line, or to the end of the history when no such line follows; the search resumes
  // at p because the text after it has shifted.
  for (std::size_t p = h.find("\nCreating a KEST "); p != std::string::npos;
       p = h.find("\nCreating a KEST ", p)) {
    const std::size_t model = h.find("\nModel: ", p + 1);
    const std::size_t end = model == std::string::npos ? model : h.find('\n', model + 1);
    h.erase(p, end == std::string::npos ? std::string::npos : end + 1 - p);
  }
  return h;
}

std::string reading_box(const std::string& model, const std::vector<std::string>& reasons) {
  // Builds the expected error box; each non-empty reason is indented five spaces, and every reason
  // ends with a newline.
  std::string s = "\n     +---------------------- ERROR ---------------------+\n\n       Reading \"" +
                  model + "\" configuration file.\n\n";
  // An empty reason line stays empty, as the box writes it.
  for (const std::string& r : reasons) s += (r.empty() ? r : "     " + r) + "\n";
  return s + "\n     +--------------------------------------------------+\n";
}

}  // namespace kesttest

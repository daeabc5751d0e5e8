/*
 * Implements the block factories and the library description they hand out. CreateBlock copies the
 * keyword, the model name and a text-context directory, calls sarq_kestinit_c(0) and then
 * KESTBLK_Create, and wraps a non-zero block index in a caller-owned NUVBlock. Each of the 25
 * block types is a subclass that fixes only its keyword and failure text. kest_new_factory builds
 * the factory of type n from the maker at n-1.
 */
#include "kestlink/factory.h"

#include <cstdlib>
#include <cstring>

#include "host/nuvblk.h"
#include "host/wikest.h"
#include "kestlink/kestblk.h"

// The default factory has an empty keyword, so Name returns an empty text and CreateBlock passes
// an empty keyword on.
KESTBlkFactory::KESTBlkFactory()
    : failure_text_("Generic KEST Failure.  Run and hide, now."), keyword_("") {}

KESTBlkFactory::KESTBlkFactory(const char* failure_text, const char* keyword)
    : failure_text_(failure_text), keyword_(keyword) {}

KESTBlkFactory::~KESTBlkFactory() = default;

// Caller must not touch the factory after this call.
void KESTBlkFactory::Destroy() { delete this; }

ORVEOBlock* KESTBlkFactory::CreateBlock(const char* name, value_t* context) {
  // KESTBLK_Create lower-cases the keyword in place: it works on copies.
  char* keyword = strdup(keyword_ ? keyword_ : "");
  // A null name stays null, so the check below can tell a failed copy from an absent name; the
  // same holds for the directory.
  char* model = name ? strdup(name) : nullptr;
  // Only a text context with non-null text supplies a directory; a null, integer or real context
  // leaves dir null.
  const bool has_dir = context != nullptr && context->kind == VALUE_TEXT && context->text;
  char* dir = has_dir ? strdup(context->text) : nullptr;
  int64_t block = 0;
  // Creation runs only when every needed copy succeeded; otherwise block stays 0 and the result is
  // null.
  if (keyword != nullptr && (name == nullptr || model != nullptr) && (!has_dir || dir != nullptr)) {
    sarq_kestinit_c(0);
    block = KESTBLK_Create(keyword, model, dir);
  }
  // The copies are freed whether or not creation ran; std::free of null does nothing.
  std::free(keyword);
  std::free(model);
  std::free(dir);
  // Block index 0 means no block was made.
  if (block == 0) return nullptr;
  return new NUVBlock(block);
}

const char* KESTBlkFactory::Name() { return keyword_; }
const char* KESTBlkFactory::ErrorText() { return failure_text_; }
// Each call allocates a new description that the caller must delete.
ORVModelLibrary* KESTBlkFactory::ModelLibrary() { return new KESTModelLibrary; }

KESTModelLibrary::~KESTModelLibrary() = default;
const char* KESTModelLibrary::Name() { return "KEST Model Library"; }
const char* KESTModelLibrary::Version() { return "11.1"; }
const char* KESTModelLibrary::Notice() {
  return "KEST equation-oriented unit-operation models. Use at your own risk.";
}
// Description gives the same text as Name.
const char* KESTModelLibrary::Description() { return Name(); }

namespace {

// One class per block type: each only names its type and its failure text.
#define KEST_FACTORY_CLASS(Class, keyword, failure)            \
  class Class final : public KESTBlkFactory {                  \
   public:                                                     \
    Class() : KESTBlkFactory(failure, keyword) {}              \
    ~Class() override = default;                               \
  };

KEST_FACTORY_CLASS(EOStrmFact, "EOSTRM", "KEST EOSTRM block create failure")
KEST_FACTORY_CLASS(EOSplitFact, "EOSPLIT", "KEST EOSPLIT block create failure")
KEST_FACTORY_CLASS(EOMixerFact, "EOMIXER", "KEST EOMIXER block create failure")
KEST_FACTORY_CLASS(EOComprFact, "EOCOMPR", "KEST EOCOMPR block create failure")
KEST_FACTORY_CLASS(EOCSplitFact, "EOCSPLIT", "KEST CSPLIT block create failure")
KEST_FACTORY_CLASS(EOMeasFact, "EOMEAS", "KEST EOMEAS block create failure")
KEST_FACTORY_CLASS(EOAnlzrFact, "EOANLZR", "KEST EOANLZR block create failure")
KEST_FACTORY_CLASS(EOCalcFact, "EOCALC", "KEST EOCALC block create failure")
KEST_FACTORY_CLASS(EOUamtdFact, "EOUAMTD", "KEST EOUAMTD block create failure")
KEST_FACTORY_CLASS(EO3PhaseMotorFact, "EOMOTOR", "KEST EOMOTOR block create failure")
KEST_FACTORY_CLASS(EOHumidFact, "EOHUMID", "KEST EOHUMID block create failure")
KEST_FACTORY_CLASS(EOTierFact, "EOTIER", "KEST EOTIER block create failure")
KEST_FACTORY_CLASS(EOValveFact, "EOVALVE", "KEST EOVALVE block create failure")
KEST_FACTORY_CLASS(EOExtRxnFact, "EOXNTRXN", "KEST EOXNTRXN block create failure")
KEST_FACTORY_CLASS(EOMsrcFact, "EOMSRC", "KEST EOMSRC block create failure")
KEST_FACTORY_CLASS(EOTurbinFact, "EOTURBIN", "KEST EOTURBIN block create failure")
KEST_FACTORY_CLASS(EOCMapFact, "EOCMAP", "KEST EOCMAP block create failure")
KEST_FACTORY_CLASS(EOFlangeFact, "EOFLANGE", "KEST EOFLANGE block create failure")
KEST_FACTORY_CLASS(EOTraydpFact, "EOTRAYDP", "KEST EOTRAYDP block create failure")
KEST_FACTORY_CLASS(EOPackdpFact, "EOPACKDP", "KEST EOPACKDP block create failure")
KEST_FACTORY_CLASS(EOSpyroFact, "EOSPYRO", "EOSPYRO block create failure")
KEST_FACTORY_CLASS(EORxrFact, "EORXR", "KEST EORXR block create failure")
KEST_FACTORY_CLASS(EOLyxFact, "EOLYX", "KEST EOLYX block create failure")
KEST_FACTORY_CLASS(EOUtilityFact, "EOUTILITY", "KEST EOUTILITY block create failure")
KEST_FACTORY_CLASS(EOStreamPriceFact, "EOSTRPRI", "KEST StreamPrice block create failure")

#undef KEST_FACTORY_CLASS

template <class F>
KESTBlkFactory* make() {
  // The new factory belongs to the caller, who ends it with Destroy.
  return new F;
}

// Type n is element n-1.
constexpr KESTBlkFactory* (*kMakers[])() = {
    make<EOStrmFact>,    make<EOSplitFact>,  make<EOMixerFact>,        make<EOComprFact>,
    make<EOCSplitFact>,  make<EOMeasFact>,   make<EOAnlzrFact>,        make<EOCalcFact>,
    make<EOUamtdFact>,   make<EO3PhaseMotorFact>, make<EOHumidFact>,   make<EOTierFact>,
    make<EOValveFact>,   make<EOExtRxnFact>, make<EOMsrcFact>,         make<EOTurbinFact>,
    make<EOCMapFact>,    make<EOFlangeFact>, make<EOTraydpFact>,       make<EOPackdpFact>,
    make<EOSpyroFact>,   make<EORxrFact>,    make<EOLyxFact>,          make<EOUtilityFact>,
    make<EOStreamPriceFact>,
};
// Ties the maker table to kTypeCount, so adding a type without a maker fails to compile. The first
// 23 makers follow the create-wrapper table's order; types 24 and 25 lie beyond it.
static_assert(sizeof(kMakers) / sizeof(kMakers[0]) == kest::blk::kTypeCount);

}  // namespace

KESTBlkFactory* kest_new_factory(int n) {
  // For example, n = 0 or 26 gives null, and n = 1 calls kMakers[0], the EOSTRM factory.
  if (n < 1 || n > kest::blk::kTypeCount) return nullptr;
  return kMakers[n - 1]();
}

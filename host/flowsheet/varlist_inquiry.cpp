// Inquiries on single entries of the variable list.
#include "host/zelkutils.h"
#include "matrix_lists.h"

namespace {
// Entries are numbered from 1. With a count of 3, indexes 1 to 3 pass, while 0 and 4 fail, and a
// null list fails every index.
bool inside(const NuvVarList* list, int64_t h) { return list != nullptr && h >= 1 && h <= list->count; }
}  // namespace

KESTHOST_C const char* nuvvarlst_lookup_var_name(NuvVarList* list, int64_t index) {
  return inside(list, index) ? list->names[static_cast<size_t>(index - 1)].c_str() : nullptr;
}

KESTHOST_C int64_t nuvvarlst_inq_var_status(NuvVarList* list, int64_t index) {
  return inside(list, index) ? list->status[static_cast<size_t>(index - 1)] : 0;
}

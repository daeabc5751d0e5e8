// The global-parameter table of the reference host, its locators and the
// sizing of a global-parameter block; the text packer.
#include <algorithm>
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/nuvmalloc.h"
#include "host/quodms.h"
#include "host/wikest.h"
#include "host/wiqosutl.h"

namespace {

// Handles the locators answer for; data area 3 is found by its number.
constexpr int64_t kArea = 3;
constexpr int64_t kRecordHandle = 7001;
constexpr int64_t kTableHandle = 7002;
constexpr int64_t kAreaWords = 95;    // the record handle at base + 95
constexpr int64_t kRecordWords = 11;  // the table handle at record + 11

struct Table {
  int64_t area = 0, record = 0, table = 0;  // store offsets, 0 when absent
};
Table& table() {
  static Table t;
  return t;
}

}  // namespace

namespace kesthost {

void globalparam_table_clear() {
  Table& t = table();
  for (int64_t* o : {&t.area, &t.record, &t.table}) {
    if (*o != 0) NUV_IFREE(*o);
    *o = 0;
  }
}

bool globalparam_table_set(int64_t length, const std::vector<GlobalParameter>& entries) {
  globalparam_table_clear();
  if (length < 2) return false;
  Table& t = table();
  const auto n = static_cast<int64_t>(entries.size());
  t.area = NUV_IMALLOC(kAreaWords);
  t.record = NUV_IMALLOC(kRecordWords);
  t.table = NUV_IMALLOC(1 + n * length);
  if (t.area == 0 || t.record == 0 || t.table == 0) {
    globalparam_table_clear();
    return false;
  }
  // Element i of an allocation at offset o is store position o + i - 1.
  ib0[t.area - 1 + kAreaWords] = kRecordHandle;
  ib0[t.record - 1 + kRecordWords] = kTableHandle;
  const int64_t e = t.table;
  ib0[e] = length;
  for (int64_t i = 1; i <= n; ++i) {
    for (int64_t w = 1; w <= length; ++w) ib0[e + (i - 1) * length + w] = -1;
    ib0[e + 2 + (i - 1) * length] = entries[static_cast<std::size_t>(i - 1)].number;
    ib0[e + i * length] = entries[static_cast<std::size_t>(i - 1)].type;
  }
  return true;
}

}  // namespace kesthost

KESTHOST_C int64_t DMS_LOCATI(const int64_t& handle) {
  const Table& t = table();
  if (handle == kArea && t.area != 0) return t.area - 1;
  if (handle == kTableHandle && t.table != 0) return t.table;
  return 0;
}

KESTHOST_C void DMS_LOCATM(const int64_t& handle, int64_t& record, int64_t& column,
                           int64_t& depth) {
  const Table& t = table();
  record = handle == kRecordHandle && t.record != 0 ? t.record - 1 : 0;
  column = 0;
  depth = 0;
}

KESTHOST_C void SARQ_GLOBALPARAMNMZ(const int64_t& count, int64_t& nvar, int64_t& neq,
                                    int64_t& nnz) {
  nvar = count;
  neq = 0;
  nnz = 0;
}

KESTHOST_C void UU_PCKCHR(const int64_t& length, char* text, int64_t) {
  const int64_t n = std::max<int64_t>(length, 0);
  int64_t out = 0;
  for (int64_t k = 0; k < n; ++k)
    if (text[k] != ' ') text[out++] = text[k];
  std::fill(text + out, text + n, ' ');
}

// Clearing the records kept beside a failure switch or a configured answer,
// without touching the switch: for kesthost::recorders_clear.
#pragma once

namespace kesthost::detail {
// Method-table stub calls, typical-value registrations, type-name questions
// and pattern calls (block_calls_clear also resets the type answer).
void block_records_clear();
// Stage and pressure-loss init calls (ccomp_init_calls_clear also resets
// their failure switches).
void ccomp_records_clear();
}  // namespace kesthost::detail

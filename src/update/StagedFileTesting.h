#pragma once
// For tests only: the staged file's sync made slow, or made to fail, as a slow or
// failing disk would.

namespace update::testing {

// Each sync first waits this long; 0: not at all.
void setSyncDelay(int ms);
// Each sync fails with this errno value, after its delay; 0: it syncs.
void setSyncError(int error);

}  // namespace update::testing

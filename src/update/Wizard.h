#pragma once
// The update wizard's three windows, one instance each, loaded on first use and kept
// (hidden) once left.

namespace update {

class frmUpdate;
class frmUpdate1;
class frmOpenZIP;

frmUpdate* step1();
frmUpdate1* step2();
frmOpenZIP* step3();
// Loaded instances, or null.
frmUpdate* loadedStep1();
frmUpdate1* loadedStep2();
frmOpenZIP* loadedStep3();

// The start-up window's hand-over: shows the first step, modeless.
void showWizard();
// Deletes the loaded windows without ending the program (tests).
void unloadWizard();

}  // namespace update

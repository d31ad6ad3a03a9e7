#pragma once
// The edit mode of a list-and-edit window.

#include <QtGlobal>

namespace shell {

// Browse shows the list; Save acts on New, Edit and Del. The mode is never shown:
// captions and messages keep their own texts.
enum class Mode : quint8 { Browse, New, Edit, Del };

}  // namespace shell

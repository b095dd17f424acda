#pragma once

namespace dvz {

// The delegate of the system's image picker.
// Every operation is optional: an adopter overrides those it handles.
class UIImagePickerControllerDelegate {
 public:
  virtual ~UIImagePickerControllerDelegate() = default;
};

}  // namespace dvz

// Extended attributes as tests reach them: a replacement's new file made to refuse every attribute,
// as a file system without them does, so that a test sees what a rewrite keeps where the old
// file's access list cannot be kept. No code of the layer or the program includes this.
#pragma once

namespace platform::testing {

// True makes every attribute a replacement sets on its new file fail; false (as the layer starts)
// lets the file system answer.
void RefuseExtendedAttributes(bool refused);

} // namespace platform::testing

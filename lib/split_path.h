// Folder, name and extension of a wide path. Each limit is its buffer's capacity in characters,
// terminator included (at least 1); longer parts are cut. The folder keeps its final backslash
// and the name its final dot, so folder + name + ext give the path back when nothing was cut.
#pragma once

void SplitPath(const wchar_t* path, wchar_t* folder, int folderMax, wchar_t* name, int nameMax, wchar_t* ext,
               int extMax);

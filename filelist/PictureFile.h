#pragma once
#include <string>

class TPicture;

// Loads the file at path into picture. A failure keeps its own words first ("JPEG error #53", "Cannot
// read file ...") and names the file after them: the preview and the highlight may still be on the photo
// before, and the message is the only place that says which photo failed.
void LoadPictureFile(TPicture& picture, const std::string& path);

#pragma once

#include <string>
#include <vector>

#include "app/font_fit.h"

class QWidget;

inline constexpr const char* kLogNoticeTitle = "Hinweis";

// The notice's text for a log of that name: three lines.
std::string LogNoticeText(const std::string& fileName);

// The widest line the notice shows unwrapped on a large screen.
inline constexpr int kNoticeLineWidth = 500;

// The notice's lines, for a log's name, each of which must fit on one line of the notice.
std::vector<FixedText> LogNoticeTexts();

// Shows the notice that names the new log, modal over its owner with the owner's font, and
// returns once it has been closed, with the owner active again and the focus where it was.
void ShowLogNotice(QWidget& owner, const std::string& fileName);

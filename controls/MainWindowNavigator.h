#pragma once

class DataSource;
class TCaptionDBNavi;

// Sets up a navigator as the main window's two are: bound to the photo data
// source, first/prior/next/last shown, 212 x 40, the Japanese hints (shown)
// and captions, captions above the glyphs.
void configureMainWindowNavigator(TCaptionDBNavi& navi, DataSource& source);

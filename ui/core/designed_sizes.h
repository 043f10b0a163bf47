// The windows' designed places and sizes, in pixels at 96 dots per inch,
// which every front end scales to its screen.
#ifndef TALLYFIX_UI_CORE_DESIGNED_SIZES_H_
#define TALLYFIX_UI_CORE_DESIGNED_SIZES_H_

namespace tallyfix {

// Form1's outer rectangle.
inline constexpr int kForm1Left = 285;
inline constexpr int kForm1Top = 165;
inline constexpr int kForm1Width = 394;
inline constexpr int kForm1Height = 276;

// The progress window's inner size.
inline constexpr int kProgressWidth = 260;
inline constexpr int kProgressHeight = 110;

// The spin edit's arrow buttons, beside its text.
inline constexpr int kSpinButtonWidth = 15;

// A drive row's picture, from the row's left edge, and the gap before its text.
inline constexpr int kDriveIconLeft = 2;
inline constexpr int kDriveIconWidth = 16;
inline constexpr int kDriveIconHeight = 11;
inline constexpr int kDriveTextGap = 6;

// A folder row's picture, placed by the row's level, and the gap before its text.
inline constexpr int kFolderIconWidth = 16;
inline constexpr int kFolderIconHeight = 15;
inline constexpr int kFolderTextGap = 4;

}  // namespace tallyfix

#endif  // TALLYFIX_UI_CORE_DESIGNED_SIZES_H_

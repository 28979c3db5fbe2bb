#pragma once

// The keys of the launcher configuration profile, in declaration order: the
// one table the properties, their defaults and the tests come from.
// X(name, kind, default as text). Kinds:
//   Text      the trimmed text
//   Settable  a text with a setter (the launcher makes it an absolute URL)
//   Lower     the text lower-cased
//   Choice    one of a value set (ProfileKey::valueSet); anything else reads as the default
//   Bool      parseBool; Int the leading integer; Unsigned and Colour the
//             same integer as an unsigned 32-bit value
//   Skin      a JSON object (single quotes allowed), kept after its first parse
//   Object    a JSON object parsed on every read
#define QL_PROFILE_KEYS(X)                                   \
    X(useAsyncRemoting, Bool, "false")                       \
    X(useAsyncDecrypt, Bool, "false")                        \
    X(flexFrontendCacheVer, Text, "")                        \
    X(gameCacheVer, Text, "")                                \
    X(launchGameOnReadyComplete, Lower, "default")           \
    X(checkServiceUrl, Text, "")                             \
    X(gameLoadFinishedSoundUrl, Settable, "")                \
    X(gameLaunchedSoundUrl, Settable, "")                    \
    X(odoPattern, Text, "xxx xxx xxx.xx")                    \
    X(odoChromeColor, Colour, "10098051")                    \
    X(odoTextColor, Colour, "16777085")                      \
    X(odoIsRotatingMode, Bool, "true")                       \
    X(odoNonSignificantZerosNum, Int, "1")                   \
    X(odoRefreshInterval, Int, "25")                         \
    X(odoIsAnimated, Bool, "true")                           \
    X(odoContentBackgroundAlpha, Unsigned, "100")            \
    X(odoStripImageUrl, Settable, "")                        \
    X(jackpotRotateInterval, Unsigned, "5")                  \
    X(jackpotWinClip, Text, "assets/jackpot-win.swf")        \
    X(jackpotNameTextColor, Colour, "16777085")              \
    X(jackpotNameStrokeColor, Colour, "0")                   \
    X(useJackpotNameStroke, Bool, "false")                   \
    X(useJackpotNameStdDecoration, Bool, "true")             \
    X(jackpotPanelBorderColor, Colour, "11811222")           \
    X(jackpotPanelBgColor1, Colour, "6555989")               \
    X(jackpotPanelBgColor2, Colour, "5309763")               \
    X(jackpotPanelBgColor3, Colour, "4063794")               \
    X(jackpotPanelAlpha, Unsigned, "100")                    \
    X(promoMessage, Text, "")                                \
    X(gameOverMessage, Text, "Game Over")                    \
    X(menuBarApp, Text, "menu-bar.swf")                      \
    X(showCurrency, Bool, "true")                            \
    X(urgentMessageDuration, Unsigned, "10")                 \
    X(fillMessageShowInterval, Unsigned, "5")                \
    X(fillMessageHideInterval, Unsigned, "10")               \
    X(displayTickets, Bool, "false")                         \
    X(preloadingClipUrl, Text, "assets/preloading-clip.swf") \
    X(backgroundClipUrl, Text, "assets/background-clip.swf") \
    X(startNormalButtonVisible, Bool, "true")                \
    X(startFullscreenButtonVisible, Bool, "true")            \
    X(startNormalButtonLabel, Text, "START_NORMAL_LABEL")    \
    X(startFullscreenButtonLabel, Text, "START_FULLSCREEN_LABEL") \
    X(startNormalButtonSkin, Skin, "")                       \
    X(startFullscreenButtonSkin, Skin, "")                   \
    X(controlPanelStyle, Choice, "gc-style")                 \
    X(extraFonts, Settable, "")                              \
    X(barState, Choice, "on")                                \
    X(barOverlay, Bool, "false")                             \
    X(barAccountButtonVisible, Bool, "true")                 \
    X(barMenuButtonVisible, Bool, "true")                    \
    X(barBackgroundImageUrl, Settable, "")                   \
    X(barJackpotNameFontFamily, Text, "")                    \
    X(barJackpotNameFontWeight, Text, "")                    \
    X(progressBarChromeColor, Colour, "10678087")            \
    X(progressBarHeadColor, Colour, "16520752")              \
    X(progressBarBackgroundImageUrl, Settable, "")           \
    X(progressBarMarginLeft, Int, "0")                       \
    X(progressBarMarginRight, Int, "0")                      \
    X(progressBarTrackUrl, Text, "assets/track.swf")         \
    X(progressBarTailUrl, Text, "assets/tail.swf")           \
    X(progressBarHeadUrl, Text, "assets/head.swf")           \
    X(sessionTimeout, Int, "-1")                             \
    X(sessionCountdownInterval, Int, "60")                   \
    X(realtyCheckInterval, Int, "-1")                        \
    X(displayClock, Text, "off")                             \
    X(gameDefaultValues, Object, "")

// C++ and property types of each kind.
#define QL_PROFILE_TYPE_Text QString
#define QL_PROFILE_TYPE_Settable QString
#define QL_PROFILE_TYPE_Lower QString
#define QL_PROFILE_TYPE_Choice QString
#define QL_PROFILE_TYPE_Bool bool
#define QL_PROFILE_TYPE_Int int
#define QL_PROFILE_TYPE_Unsigned uint
#define QL_PROFILE_TYPE_Colour uint
#define QL_PROFILE_TYPE_Skin QVariant
#define QL_PROFILE_TYPE_Object QVariant

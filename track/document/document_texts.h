/*
 * Supplies the plan document's message texts and two packed tables as shared constants; adjacent
 * literals join into one string. Texts with a percent placeholder are formats, and their arguments
 * must match in number, order and type, while the others are complete as they stand. In the save
 * filter the position of a description and pattern pair selects the file version, so reordering
 * pairs changes what is saved. In the action names a code byte precedes its name, 0x81 being code
 * 1, "Cut". That byte has its own literal because a hex escape would swallow a following C, D or
 * other hex digit.
 */
#pragma once
// Texts of the plan document's messages, as the user sees them (cp1252).

inline constexpr const char* kMsg5WrongExtension = "Track plan file must have the extension *.tra !";
// For a companion .trs file that is there but does not fit the plan; kMsg124CompanionMissing is
// the counterpart for one that is not there. Both tell the user that the plan was not opened, so
// they suit only a load that is given up. The text has no placeholder and does not name the file.
inline constexpr const char* kMsg98CompanionIncorrect =
    "An error occured while loading the track plan !\n\nThe according .trs file to this plan is incorrect. "
    "Out of this reason the plan couldn't get started.";
// Differs from kMsg98CompanionIncorrect in the cause it gives, so the two must not be swapped:
// here the user has to find the .trs file, there a file is present but wrong. The blank line in
// this text holds a space, which matters to code or tests that compare the whole string.
inline constexpr const char* kMsg124CompanionMissing =
    "An error occured while loading the track plan !\n \nThe according .trs file for this plan is missing. "
    "Out of this reason the plan couldn't be opened.";
// A notice without a question, so an OK button is enough and loading can go on after it. Its last
// sentence asks the user to select the section of the plan again once the file is open.
inline constexpr const char* kMsg246OldWindows =
    "This plan was made with a version of MS Windows XP or higher.\n\nIt's possible that there are faults in "
    "display on your computer. Especially after opening the file the section of the plan must be selected.";
// Ends in a question, so the caller has to offer a choice and act on a refusal before it writes
// the file. The dashes and line breaks that form the list of problems are part of the string, and
// the quotation marks around the quoted message are escaped. There is no placeholder: the text is
// the same for whichever older format was chosen.
inline constexpr const char* kMsg87OlderFormat =
    "You've choosen the format of the actual Brambel version to save your track plan. This should be done if "
    "you want to open the plan with an older version. But it's not absolutly assure that this is realy "
    "possible. Because the following problems could occure:\n-The plan contains symbols which were not "
    "included in older versions.\n-The plan contains symbols which has changed their item number.\n-The plan "
    "contains a mixture of Dc and AC Marklin tracks.\n\nIn all this cases the opening with an older version "
    "and the message \"Unexpected file format\" appears. It's not absoluty sure that this file couldn'T be "
    "reopened with the actual version.\nIt's strongly advised to save the file with a different name in the "
    "actual format.\n\nDo you want to continue anyway?";
// The answer decides a setting, not whether the plan opens: by the text it holds for this plan and
// for later loading and inserting of such tracks. The buttons must include one called "Yes", since
// the text recommends it by name. The upright bars here separate menu levels for the reader and
// have nothing to do with those in kText86SaveFilter, which divide fields.
inline constexpr const char* kMsg301BothRails =
    "You're opening a track plan with Maerklin C- or M-track. This plan was saved  with an older version, in "
    "which there was no possiblility to make a short circuit test.\nYou can now make settings how Brambel "
    "handle this trackplan and all future loading and inserting of C-/M-tracks.\n\nShould both rails be "
    "marked as electrically connected with this tracks?\nIn case of doubt you should chose \"Yes\", because "
    "these tracks are dlivered with this connection.\nThis setting can be made in the menu Options | "
    "Settings | Divers at any time.";
// A list item, not a whole message. It starts with a dash and ends with a line break, the form
// that the placeholder of kMsg280MoveProtected needs so that several reasons stand one below the
// other. Dropping the line break would run the next reason or the closing question into this line.
inline constexpr const char* kText268FixedLayer =
    "- At least one track/symbol is part of a layer which staus is 'fixed'.\n";
// Unlike its two neighbours this is a complete message with its own question, so it must not be
// put into the placeholder of kMsg280MoveProtected, where the user would be asked twice. It
// concerns the attribute of a single track or symbol, whereas kText268FixedLayer concerns the
// status of a layer.
inline constexpr const char* kText188FixedElement =
    "Throughout this activity a track/symbol will be scrolled which was marked with the attribute 'Fixed' "
    "against unintendent scrolling.\n\n Would you like to continue?";
// Has the same form as kText268FixedLayer, with dash and closing line break, so the two can be
// joined in either order. One item covers hidden and inactive layers alike, and as it says "at
// least one", it is needed once however many elements are affected.
inline constexpr const char* kText269HiddenLayer =
    "- At least one track/symbol is part of a blanked or inactiv layer.\n";
// Takes exactly one string: the reasons joined together, each ending in a line break. With
// kText268FixedLayer and kText269HiddenLayer the result is the introduction, a blank line, two
// dashed lines and then the question on a line of its own. An empty string would leave an
// introduction that announces reasons and gives none, so the message makes sense only once a
// reason was found.
inline constexpr const char* kMsg280MoveProtected =
    "Throughout this action tracks/symbols will be moved although they are saved against acidential moving "
    "by the followed(ing) argument(s):\n\n%sWould you like to continue anyway?";
// The Save As dialog's file types (string 86); the chosen index selects the file version code
// (FileVersionOfFilterIndex).
inline constexpr const char* kText86SaveFilter =
    "Brambel file (*.tra)|*.tra|Brambel V11.0-V13.0 (*.tra)|*.tra|Brambel V10.0 (*.tra)|*.tra|Brambel V9.0 "
    "(*.tra)|*.tra|Brambel V8.0 (*.tra)|*.tra|Brambel V8.0, H0 2L (*.tra)|*.tra|Brambel V7.0 (*.tra)|*.tra|"
    "Brambel V7.0, H0 2L (*.tra)|*.tra|Brambel V6.1 (*.tra)|*.tra|Brambel V6.1, H0 2L (*.tra)|*.tra|";
// German, unlike the dialog texts above, and it names a function instead of advising the user. It
// is complete as it stands and takes no argument.
inline constexpr const char* kMsgNoView = "Fehler: Serialize GetTrackView()";

// Names of the undo actions: each entry is the character (code + 128), the name and a line end.
inline constexpr const char* kActionNames = "\x81"
                                            "Cut\n"
                                            "\x82"
                                            "Remove\n"
                                            "\x83"
                                            "Remove && Tracking\n"
                                            "\x84"
                                            "Paste\n"
                                            "\x85"
                                            "Bend\n"
                                            "\x88"
                                            "Move symbols\n"
                                            "\x89"
                                            "Scroll\n"
                                            "\x8A"
                                            "Connect\n"
                                            "\x8B"
                                            "Link/Disconnect\n"
                                            "\x8C"
                                            "Scroll track plan\n"
                                            "\x8D"
                                            "Add track\n"
                                            "\x8F"
                                            "Insert track\n"
                                            "\x90"
                                            "Structure\n"
                                            "\x91"
                                            "Freehand line\n"
                                            "\x92"
                                            "Plate\n"
                                            "\x93"
                                            "Elevation\n"
                                            "\x94"
                                            "Legend\n"
                                            "\x95"
                                            "Cable\n"
                                            "\x96"
                                            "Ribs\n"
                                            "\x97"
                                            "Delete all\n"
                                            "\x98"
                                            "Properies\n"
                                            "\x99"
                                            "Rotate track\n"
                                            "\x9A"
                                            "Z-position\n"
                                            "\x9B"
                                            "All item numbers\n"
                                            "\x9C"
                                            "Needfull item numbers\n"
                                            "\x9D"
                                            "Parallel track\n"
                                            "\x9E"
                                            "Baseplate\n"
                                            "\x9F"
                                            "Helix\n"
                                            "\xA1"
                                            "Layers\n"
                                            "\xA2"
                                            "Save view\n"
                                            "\xA3"
                                            "Scroll additional informations\n"
                                            "\xA4"
                                            "Change freehand line/cable\n"
                                            "\xA5"
                                            "Change flex track\n"
                                            "\xA6"
                                            "Set elevation\n"
                                            "\xA7"
                                            "Insert catenary\n"
                                            "\xA8"
                                            "Dock symbols\n"
                                            "\xA9"
                                            "Disconnect docked symbols\n"
                                            "\xAA"
                                            "Inclined plane\n"
                                            "\xAB"
                                            "Insert image\n"
                                            "\xAC"
                                            "Image size\n"
                                            "\xAD"
                                            "Insert module intersection\n"
                                            "\xAE"
                                            "Insert module\n"
                                            "\xAF"
                                            "Delete module\n"
                                            "\xB0"
                                            "Update module\n"
                                            "\xB1"
                                            "Create module\n"
                                            "\xB2"
                                            "Insert dimensioning\n"
                                            "\xB3"
                                            "Insert platform\n"
                                            "\xB4"
                                            "Assign/remove profile\n"
                                            "\xB5"
                                            "Isolation\n"
                                            "\xB6"
                                            "Delete view\n"
                                            "\xB7"
                                            "Mirror tracks\n"
                                            "\xB8"
                                            "Divide Flex track\n"
                                            "\xB9"
                                            "Combine flex track\n"
                                            "\xBA"
                                            "Insert connection\n"
                                            "\xBB"
                                            "Insert simulation start\n"
                                            "\xBC"
                                            "Desolve symbol\n"
                                            "\xBD"
                                            "Transfer properties\n"
                                            "\xBE"
                                            "Insert camera position\n"
                                            "\xBF"
                                            "Bend flexible turnout\n"
                                            "\xC0"
                                            "Change framework side(s)\n"
                                            "\xC1"
                                            "Convert track plan\n"
                                            "\xC2"
                                            "Flexgleis ersetzen\n";

// Failures of this program's own checks, not dialogs of the original texts.
inline constexpr const char* kMsgDamagedPlan =
    "The track plan file \"%s\" could not be read: it is damaged or not a track plan.\n\n%s";
// Takes one string, the reason, which stands as a paragraph of its own after the blank line and
// should therefore read as a full sentence. The file is not named here, in contrast to
// kMsgDamagedPlan, which takes the file first and the reason second.
inline constexpr const char* kMsgCannotWrite = "The track plan could not be saved:\n\n%s";
// The placeholder reads an unsigned int. A 16-bit item number may be passed directly, since it is
// widened without change of value; a 64-bit number or a string would be misread.
inline constexpr const char* kMsgUnknownArticle =
    "The track plan contains the item number %u, which is not in the loaded track library.";
// Has no placeholder, so it cannot say which track system is missing. It is about the library as a
// whole, while kMsgUnknownArticle is about one number absent from a library that is loaded.
inline constexpr const char* kMsgOtherGauge =
    "The track plan was made for another track system whose library is not installed.";

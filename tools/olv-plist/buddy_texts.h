// PlistBuddy's own texts. Scripts grep for them and test what they say, so they stand as
// PlistBuddy writes them and are never translated.
#pragma once

namespace olv::plisttool::buddytext {

inline constexpr char kUsage[] = "Usage: PlistBuddy [-cxh] <file.plist>\n"
                                 "    -c \"<command>\" execute command, otherwise run in interactive mode\n"
                                 "    -x output will be in the form of an xml plist where appropriate\n"
                                 "    -h print the complete help info, with command guide\n";

inline constexpr char kHelp[]
    = "\nCommand Format:\n"
      "    Help - Prints this information\n"
      "    Exit - Exits the program, changes are not saved to the file\n"
      "    Save - Saves the current changes to the file\n"
      "    Revert - Reloads the last saved version of the file\n"
      "    Clear [<Type>] - Clears out all existing entries, and creates root of Type\n"
      "    Print [<Entry>] - Prints value of Entry.  Otherwise, prints file\n"
      "    Set <Entry> <Value> - Sets the value at Entry to Value\n"
      "    Add <Entry> <Type> [<Value>] - Adds Entry to the plist, with value Value\n"
      "    Copy <EntrySrc> <EntryDst> - Copies the EntrySrc property to EntryDst\n"
      "    Delete <Entry> - Deletes Entry from the plist\n"
      "    Merge <file.plist> [<Entry>] - Adds the contents of file.plist to Entry\n"
      "    Import <Entry> <file> - Creates or sets Entry the contents of file\n"
      "\nEntry Format:\n"
      "    Entries consist of property key names delimited by colons.  Array items\n"
      "    are specified by a zero-based integer index.  Examples:\n"
      "        :CFBundleShortVersionString\n"
      "        :CFBundleDocumentTypes:2:CFBundleTypeExtensions\n"
      "\nTypes:\n    string\n    array\n    dict\n    bool\n    real\n    integer\n    date\n    data\n"
      "\nExamples:\n"
      "    Set :CFBundleIdentifier com.apple.plistbuddy\n"
      "        Sets the CFBundleIdentifier property to com.apple.plistbuddy\n"
      "    Add :CFBundleGetInfoString string \"App version 1.0.1\"\n"
      "        Adds the CFBundleGetInfoString property to the plist\n"
      "    Add :CFBundleDocumentTypes: dict\n"
      "        Adds a new item of type dict to the CFBundleDocumentTypes array\n"
      "    Add :CFBundleDocumentTypes:0 dict\n"
      "        Adds the new item to the beginning of the array\n"
      "    Delete :CFBundleDocumentTypes:0 dict\n"
      "        Deletes the FIRST item in the array\n"
      "    Delete :CFBundleDocumentTypes\n"
      "        Deletes the ENTIRE CFBundleDocumentTypes array\n\n";

inline constexpr char kPrompt[] = "Command: ";
inline constexpr char kWillCreate[] = "File Doesn't Exist, Will Create: ";
// "%1: Entry, \"%2\", Does Not Exist": the command, then the entry as it was typed.
inline constexpr char kDoesNotExist[] = "%1: Entry, \"%2\", Does Not Exist";
inline constexpr char kAlreadyExists[] = "%1: \"%2\" Entry Already Exists";
inline constexpr char kUnrecognizedCommand[] = "Unrecognized Command";
inline constexpr char kUnrecognizedType[] = "Unrecognized Type: %1";
inline constexpr char kInvalidArguments[] = "%1: Invalid Arguments";
inline constexpr char kSetOnContainer[] = "Set: Cannot Perform Set On Containers";
inline constexpr char kDuplicateSkipped[] = "Duplicate Entry Was Skipped: %1";
inline constexpr char kErrorReading[] = "Error Reading File: %1";
inline constexpr char kMergeErrorReading[] = "Merge: Error Reading File: %1";
inline constexpr char kImportErrorReading[] = "Import: Error Reading File: %1";

// olv-plist's own, where PlistBuddy would do something unsafe or meaningless.
inline constexpr char kBadValue[] = "%1: Invalid %2 Value: \"%3\"";
inline constexpr char kNotXml[] = "%1: %2 cannot be stored in a property list";
inline constexpr char kNotContainer[] = "%1: Entry, \"%2\", Is Not A Container";
inline constexpr char kMergeMismatch[] = "Merge: Can't Add %1 Entries To A %2";
inline constexpr char kClearScalar[] = "Clear: the top level of a file is a dict or an array here";
inline constexpr char kStandardInputNotSaved[]
    = "Changes to standard input cannot be saved; nothing was written";
inline constexpr char kNoCommandsFromInput[] = "Standard input holds the file: give the commands with -c";

} // namespace olv::plisttool::buddytext

#pragma once

// Pieces of a saved-game stream as hex, assembled by hand from the record layouts of the
// object-stream format. Strings are length-prefixed: 7E = 126 bytes, F0 01 = 240, 80 01 = 128.

#include <string>

namespace veltrane::test {

// "Veltrane, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null" (63 bytes)
inline const std::string kLibraryNameHex =
    "3F"
    "56656C7472616E652C2056657273696F6E3D312E302E302E302C2043756C7475"
    "72653D6E65757472616C2C205075626C69634B6579546F6B656E3D6E756C6C";

// "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral,
// PublicKeyToken=b77a5c561934e089]]"
inline const std::string kListOfIntHex =
    "7E"
    "53797374656D2E436F6C6C656374696F6E732E47656E657269632E4C69737460"
    "315B5B53797374656D2E496E7433322C206D73636F726C69622C205665727369"
    "6F6E3D342E302E302E302C2043756C747572653D6E65757472616C2C20507562"
    "6C69634B6579546F6B656E3D623737613563353631393334653038395D5D";

// The list of such lists: List`1[[<the name above>, mscorlib, Version=4.0.0.0, ...]]
inline const std::string kListOfListOfIntHex =
    "F001"
    "53797374656D2E436F6C6C656374696F6E732E47656E657269632E4C69737460"
    "315B5B53797374656D2E436F6C6C656374696F6E732E47656E657269632E4C69"
    "737460315B5B53797374656D2E496E7433322C206D73636F726C69622C205665"
    "7273696F6E3D342E302E302E302C2043756C747572653D6E65757472616C2C20"
    "5075626C69634B6579546F6B656E3D623737613563353631393334653038395D"
    "5D2C206D73636F726C69622C2056657273696F6E3D342E302E302E302C204375"
    "6C747572653D6E65757472616C2C205075626C69634B6579546F6B656E3D6237"
    "37613563353631393334653038395D5D";

// The array of lists: the List<int> name followed by "[]"
inline const std::string kArrayOfListOfIntHex =
    "8001"
    "53797374656D2E436F6C6C656374696F6E732E47656E657269632E4C69737460"
    "315B5B53797374656D2E496E7433322C206D73636F726C69622C205665727369"
    "6F6E3D342E302E302E302C2043756C747572653D6E65757472616C2C20507562"
    "6C69634B6579546F6B656E3D623737613563353631393334653038395D5D5B5D";

// Header: root 1, header -1, version 1.0.
inline const std::string kHeaderHex = "00 01000000 FFFFFFFF 01000000 00000000";

// BinaryLibrary 2.
inline const std::string kLibraryHex = "0C 02000000" + kLibraryNameHex;

// ClassWithMembersAndTypes, object 1 "Game", ten members, library 2; values follow.
inline const std::string kGameClassHex =
    "05 01000000 04 47616D65 0A000000"
    "09 6265737453636F7265"          // bestScore
    "0A 746F74616C53636F7265"        // totalScore
    "0D 6F6E426F61726456616C756573"  // onBoardValues
    "0A 6D6174636853636F7265"        // matchScore
    "05 6465636B30 05 6465636B31 05 6465636B32"
    "09 6465636B3074797065 09 6465636B3174797065 09 6465636B3274797065"
    "00 00 03 03 03 03 03 00 00 00"  // Primitive x2, SystemClass x5, Primitive x3
    "08 08" +
    kListOfIntHex + kListOfListOfIntHex + kListOfIntHex + kListOfIntHex + kListOfIntHex +
    "08 08 08"
    "02000000";

// The five list members refer to objects 3 to 7.
inline const std::string kGameListRefsHex = "09 03000000 09 04000000 09 05000000 09 06000000 09 07000000";

inline const std::string kListMembersHex = "03000000 06 5F6974656D73 05 5F73697A65 08 5F76657273696F6E";

// Object 3, the first List<int>: SystemClassWithMembersAndTypes, items PrimitiveArray Int32.
inline const std::string kBoardListClassHex = "04 03000000" + kListOfIntHex + kListMembersHex + "07 00 00 08 08 08";

// Object 4, the List<List<int>>: items SystemClass "List<int>[]".
inline const std::string kMatchScoreClassHex =
    "04 04000000" + kListOfListOfIntHex + kListMembersHex + "03 00 00" + kArrayOfListOfIntHex + "08 08";

// BinaryArray 9: Single, rank 1, length 0, elements SystemClass List<int>.
inline const std::string kEmptyMatchScoreArrayHex = "07 09000000 00 01000000 00000000 03" + kListOfIntHex;

inline const std::string kMessageEndHex = "0B";

}  // namespace veltrane::test

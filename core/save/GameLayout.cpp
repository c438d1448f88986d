/*
 * Describes the Game class and the two list classes for the stream: their names, member names and
 * member types. Each description is built on the first call and kept in a function-local static,
 * so callers share one constant object and may hold on to the reference.
 */
#include "core/save/GameLayout.h"
#include "core/save/ListTypeNames.h"

namespace veltrane {

namespace savelayout {

const nrbf::ClassMetadata& GameMetadata() {
    using nrbf::MemberType;
    using nrbf::PrimitiveType;
    static const nrbf::ClassMetadata metadata = [] {
        nrbf::ClassMetadata m;
        m.name = std::string(kGameClassName);
        m.memberNames.assign(kGameMembers.begin(), kGameMembers.end());
        const MemberType integer = MemberType::Primitive(PrimitiveType::Int32);
        const MemberType list = MemberType::SystemClass(savenames::ListOfInt());
        const MemberType lists = MemberType::SystemClass(savenames::ListOfListOfInt());
        // Matched to kGameMembers by position, so both must change together; the fourth entry,
        // matchScore, is the one list of lists.
        m.memberTypes = {integer, integer, list, lists, list, list, list, integer, integer, integer};
        m.libraryId = kGameLibraryId;
        return m;
    }();
    return metadata;
}

namespace {

// Both list classes share the same three members, so only the class name and the type of _items
// vary.
nrbf::ClassMetadata ListMetadata(const std::string& name, nrbf::MemberType items) {
    nrbf::ClassMetadata m;
    m.name = name;
    m.systemClass = true;
    m.memberNames.assign(kListMembers.begin(), kListMembers.end());
    const auto integer = nrbf::MemberType::Primitive(nrbf::PrimitiveType::Int32);
    m.memberTypes = {std::move(items), integer, integer};
    return m;
}

}  // namespace

const nrbf::ClassMetadata& ListOfIntMetadata() {
    static const nrbf::ClassMetadata m =
        ListMetadata(savenames::ListOfInt(), nrbf::MemberType::PrimitiveArray(nrbf::PrimitiveType::Int32));
    return m;
}

const nrbf::ClassMetadata& ListOfListOfIntMetadata() {
    // The outer list's _items holds lists, not integers, so its type is a named system class
    // instead of a primitive array.
    static const nrbf::ClassMetadata m =
        ListMetadata(savenames::ListOfListOfInt(), nrbf::MemberType::SystemClass(savenames::ArrayOfListOfInt()));
    return m;
}

}  // namespace savelayout

}  // namespace veltrane

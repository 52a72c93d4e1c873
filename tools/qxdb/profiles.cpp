// Placeholder translation unit; the tool's sources join here.
namespace qxdb {}

#pragma once

namespace vomo::tools {

class Database;
class Router;

/// The member's records of customer-service chats opened with shops: list, add, delete.
class KefuRecordRequests {
  public:
    static void install(Router& router, Database& db);
};

}  // namespace vomo::tools

#pragma once
#include <functional>
#include <map>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace stageserver {

// The server's paths, matched exactly (or by a prefix where one is given),
// on top of one catch-all route of the HTTP server. A POST body is read up
// to a cap first: a larger one is refused with 413 before any handler runs.
// Unknown paths answer 404, a known path asked with the other method 405.
class Routes {
public:
    using Get = std::function<void(const httplib::Request&, httplib::Response&)>;
    using Post = std::function<void(const httplib::Request&, httplib::Response&, const std::string& body)>;

    void get(const std::string& path, Get handler);
    void post(const std::string& path, Post handler);
    // Every path that starts with the prefix and that no exact path claims.
    void getPrefix(const std::string& prefix, Get handler);
    void attach(httplib::Server& server, std::size_t maxBodyBytes);

private:
    const Get* findGet(const std::string& path) const;
    std::map<std::string, Get> gets_;
    std::map<std::string, Post> posts_;
    std::map<std::string, Get> prefixes_;
};

// Replies of the server.
void replyText(httplib::Response& res, const std::string& body, int status = 200);
void replyHtml(httplib::Response& res, const std::string& html, int status = 200);

} // namespace stageserver

/*
 * Answers requests from its own path tables, reached through one catch-all handler per method that
 * attach() installs. The handlers keep a pointer to this Routes, so it must outlive the server's
 * use of them. The tables have no lock: register paths before the server starts to serve.
 * Registering a path twice replaces the first handler.
 */
#include "server/Routes.h"

#include <httplib.h>

namespace stageserver {

void replyText(httplib::Response& res, const std::string& body, int status) {
    res.status = status;
    res.set_content(body, "text/plain; charset=utf-8");
}

void replyHtml(httplib::Response& res, const std::string& html, int status) {
    res.status = status;
    res.set_content(html, "text/html; charset=utf-8");
}

namespace {
// A path that no route of the asked method claims: 405 where the other
// method has it, 404 where nothing has.
void refuse(httplib::Response& res, bool otherMethodKnowsIt) {
    if (otherMethodKnowsIt) return replyText(res, "ret=NG", 405);
    replyText(res, "no such page", 404);
}
} // namespace

void Routes::get(const std::string& path, Get handler) { gets_[path] = std::move(handler); }

void Routes::post(const std::string& path, Post handler) { posts_[path] = std::move(handler); }

void Routes::getPrefix(const std::string& prefix, Get handler) { prefixes_[prefix] = std::move(handler); }

const Routes::Get* Routes::findGet(const std::string& path) const {
    if (const auto it = gets_.find(path); it != gets_.end()) return &it->second;
    // Tried in sorted order, so where two prefixes match, the shorter wins: "/s" comes before
    // "/s/x".
    for (const auto& [prefix, handler] : prefixes_)
        if (path.compare(0, prefix.size(), prefix) == 0) return &handler;
    return nullptr;
}

void Routes::attach(httplib::Server& server, std::size_t maxBodyBytes) {
    server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        if (const Get* handler = findGet(req.path)) return (*handler)(req, res);
        refuse(res, posts_.count(req.path) > 0);
    });
    server.Post(".*", [this, maxBodyBytes](const httplib::Request& req, httplib::Response& res,
                                           const httplib::ContentReader& reader) {
        const auto it = posts_.find(req.path);
        if (it == posts_.end()) return refuse(res, findGet(req.path) != nullptr);
        // Refused before reading, as handlers take the body as one plain string.
        if (req.is_multipart_form_data()) return replyText(res, "ret=NG", 415);
        std::string body;
        bool tooLarge = false;
        const bool read = reader([&](const char* data, std::size_t len) {
            // Tested before appending, so the body never outgrows the cap; a body of exactly
            // maxBodyBytes passes. With a cap of 10 and 8 bytes held, 3 more stop the reading.
            if (body.size() + len > maxBodyBytes) {
                tooLarge = true;
                return false;
            }
            body.append(data, len);
            return true;
        });
        // The HTTP server refuses a body it knows is too long before we see it, with 413.
        if (tooLarge || res.status == 413) return replyText(res, "ret=NG", 413);
        // Stopping at the cap also makes the read fail, so this test must come after the one for
        // 413.
        if (!read) return replyText(res, "ret=NG", 400);
        it->second(req, res, body);
    });
}

} // namespace stageserver

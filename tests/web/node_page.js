// The page's functions for the engine's tests under node, where there is no page: drawings are
// never decoded (each counts as its whole box), nothing is painted, nothing is kept.
mergeInto(LibraryManager.library, {
  md_canvas_width: function() { return 1152; },
  md_canvas_height: function() { return 768; },
  md_art_define: function() {},
  md_art_request: function() { return 1; },
  md_art_decoded: function() { return 0; },
  md_art_mask: function() { return 0; },
  md_canvas_paint: function() {},
  md_page_log: function(line) { console.log(UTF8ToString(line)); },
  md_page_notice: function() {},
  md_page_first_picture: function() {},
  md_page_failed: function() {},
  md_store_read: function() { return 0; },
  md_store_write: function() { return 0; },
});

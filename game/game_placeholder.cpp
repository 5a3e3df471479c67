// Keeps the game library non-empty while its folders fill up.
namespace oru_game_detail { int placeholder = 0; }

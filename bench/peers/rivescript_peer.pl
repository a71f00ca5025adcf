#!/usr/bin/perl
# Perl RiveScript as a line filter: loads the .rive file given, prints
# "ready", then answers each line of stdin with one line on stdout.
#   perl rivescript_peer.pl brain.rive
use strict;
use warnings;
use RiveScript;

$| = 1;
my $bot = RiveScript->new(utf8 => 1);
$bot->loadFile($ARGV[0]);
$bot->sortReplies();
print "ready\n";
while (my $line = <STDIN>) {
  chomp $line;
  my $reply = $bot->reply('user', $line);
  $reply =~ s/\n/ /g;
  print "$reply\n";
}
